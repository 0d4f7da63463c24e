/*
 * Converts names between the program's UTF-8 and the system's UTF-16, turns a name into the full
 * "\\?\" form that the wide file calls take, and reads or writes a whole file through an open
 * handle. ToSystemName builds on FullWidePath, which builds on ToWide. ReadAll and WriteAll stand
 * apart, keep no state, and move at most 1 GiB per system call.
 */
#include "rosterfile/win32_io.h"

#include <algorithm>
#include <cstddef>

namespace tolvaro::rosterfile {

bool ToWide(std::string_view utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  const int size = static_cast<int>(utf8.size());
  // The first call, given no buffer, only counts the UTF-16 units and the second fills wide;
  // MB_ERR_INVALID_CHARS makes any ill-formed byte sequence fail, so a count of 0 means the text
  // is no UTF-8.
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) == length;
}

std::string ToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  // Empty input and a failed conversion both give an empty text.
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

bool FullWidePath(const std::string& fileName, std::wstring& full) {
  std::wstring wide;
  if (!ToWide(fileName, wide) || wide.empty()) return false;
  DWORD size = MAX_PATH;
  for (;;) {
    full.resize(size);
    // GetFullPathNameW gives the length without the terminator when full had room, and the room it
    // needs, terminator included, when not. For a 300-unit path the first call with 260 gives 301,
    // and the next call with 301 gives 300, which fits.
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0) return false;
    if (length < size) {
      full.resize(length);
      return true;
    }
    size = length;
  }
}

bool ToSystemName(const std::string& fileName, SystemName& name) {
  std::wstring full;
  if (!FullWidePath(fileName, full)) return false;
  name.device = full.starts_with(LR"(\\.\)");
  // A device name and a name already in "\\?\" form stay as they are. A UNC name
  // "\\server\share\x" becomes "\\?\UNC\server\share\x" without its two leading backslashes. Any
  // other full path gets "\\?\" put before it.
  if (name.device || full.starts_with(LR"(\\?\)")) {
    name.path = std::move(full);
  } else if (full.starts_with(LR"(\\)")) {
    name.path = LR"(\\?\UNC\)";
    name.path.append(full, 2);
  } else {
    name.path = LR"(\\?\)";
    name.path += full;
  }
  return true;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_BAD_PATHNAME || error == ERROR_DIRECTORY || error == ERROR_INVALID_DRIVE;
}

bool WriteAll(HANDLE file, std::string_view content) {
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  while (!content.empty()) {
    DWORD written = 0;
    // WriteFile counts in a DWORD, so content goes in pieces of at most 1 GiB.
    const DWORD size = static_cast<DWORD>(std::min(content.size(), kChunk));
    if (!::WriteFile(file, content.data(), size, &written, nullptr)) return false;
    // A write that succeeds yet moves no byte would loop forever, so it becomes a failure with
    // ERROR_WRITE_FAULT as the last error.
    if (written == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    content.remove_prefix(written);
  }
  return true;
}

bool ReadAll(HANDLE file, std::string& content) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size) || !::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return false;
  // One byte more than the file's size, so that the read after the last one finds the end (0
  // bytes) without a resize; a file that has grown since makes the buffer double.
  content.assign(static_cast<std::size_t>(std::max<LONGLONG>(size.QuadPart, 0)) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == content.size()) content.resize(content.size() * 2);
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    const DWORD wanted = static_cast<DWORD>(std::min(content.size() - length, kChunk));
    DWORD got = 0;
    if (!::ReadFile(file, content.data() + length, wanted, &got, nullptr)) return false;
    // Only a read of zero bytes ends the loop; a short read just goes on.
    if (got == 0) break;
    length += got;
  }
  content.resize(length);
  return true;
}

}  // namespace tolvaro::rosterfile
