#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>


namespace tolvaro::ui {

// The one place where text crosses between the core's Windows-1251 bytes and
// the widgets' Unicode.

// Every byte gives one character.
QString FromCp1251(std::string_view bytes);

// The byte of one character (a surrogate pair is one), or none when the code
// page lacks it. Given by the system's converter, one file per platform.
std::optional<char> Cp1251Byte(QStringView character);

// One byte per character; a character the code page lacks becomes "?".
std::string ToCp1251(QStringView text);

// The length of the character that starts at position in text: 2 for a
// surrogate pair, else 1.
qsizetype CharacterLength(QStringView text, qsizetype position);

// The line break of the roster's texts and of the memos' lines, CR LF, as the
// widgets write it into their text.
inline constexpr QLatin1StringView kCrLfText("\r\n");

}  // namespace tolvaro::ui
