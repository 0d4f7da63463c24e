#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro::testing {

// Test-only: turns a readable UTF-8 literal into the Windows-1251 bytes the
// core works with, so expectations can be written as plain Russian text.
// Each system's own converter does it: iconv, or the code page of Windows.
// The code page leaves 0x98 unassigned; Windows' converter alone passes the
// control character U+0098 through to it, so here it is refused on both.
inline std::string Cp1251(std::string_view utf8) {
#ifdef _WIN32
  if (utf8.empty()) return {};
  const int inSize = static_cast<int>(utf8.size());
  const int wideSize = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inSize, nullptr, 0);
  if (wideSize <= 0) throw std::runtime_error("not UTF-8 text");
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inSize, wide.data(), wideSize);
  std::string out(wide.size(), '\0');
  BOOL lacking = FALSE;
  const int outSize =
      WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, out.data(), wideSize, nullptr, &lacking);
  if (outSize <= 0 || lacking || wide.find(L'\x98') != std::wstring::npos) throw std::runtime_error("not Windows-1251 text");
  out.resize(static_cast<std::size_t>(outSize));
  return out;
#else
  iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  std::string in(utf8);
  std::string out(in.size() + 1, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("not Windows-1251 text");
  out.resize(out.size() - outLeft);
  return out;
#endif
}

// Each line of readable UTF-8 as the Windows-1251 bytes the core works with.
inline std::vector<std::string> Cp1251Lines(const std::vector<std::string>& utf8) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8) lines.push_back(Cp1251(line));
  return lines;
}

}  // namespace tolvaro::testing
