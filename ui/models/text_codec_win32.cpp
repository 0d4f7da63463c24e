// Windows-1251 through the system's converter: Qt built for Windows has no
// ICU and so no converter for the code page.

#include <windows.h>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

namespace {

constexpr UINT kCodePage = 1251;

// UTF-16 units of the QString as the system's wide characters.
const wchar_t* Wide(QStringView text) { return reinterpret_cast<const wchar_t*>(text.utf16()); }

}  // namespace

QString FromCp1251(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Every byte of the code page, 0x98 included (as U+0098), is one UTF-16
  // unit, so the text is as long as the bytes.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  const int size = static_cast<int>(bytes.size());
  const int got = MultiByteToWideChar(kCodePage, 0, bytes.data(), size,
                                      reinterpret_cast<wchar_t*>(text.data()), size);
  text.truncate(got);
  return text;
}

std::string ToCp1251(QStringView text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // One character at a time, a surrogate pair being one, so that each
  // character the code page lacks gives one "?" as on every other system.
  // No best fit: the converter would otherwise turn "ä" into "a" silently.
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    char byte = '?';
    BOOL lacking = FALSE;
    const int got = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, Wide(text.mid(i, length)),
                                        static_cast<int>(length), &byte, 1, "?", &lacking);
    out.push_back(got == 1 && !lacking ? byte : '?');
    i += length;
  }
  return out;
}

}  // namespace tolvaro::ui
