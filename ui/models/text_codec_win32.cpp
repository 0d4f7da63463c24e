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

std::optional<char> Cp1251Byte(QStringView character) {
  // No best fit: the converter would otherwise turn "ä" into "a" silently.
  char byte = '?';
  BOOL lacking = FALSE;
  const int got = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, Wide(character),
                                      static_cast<int>(character.size()), &byte, 1, "?", &lacking);
  if (got != 1 || lacking) return std::nullopt;
  return byte;
}

}  // namespace tolvaro::ui
