#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

#include "roster/line_breaks.h"

namespace tolvaro::ui {

// The one place where text crosses between the core's Windows-1251 bytes and
// the widgets' Unicode.

// Every byte gives one character.
QString FromCp1251(std::string_view bytes);

// One byte per character; a character the code page lacks becomes "?".
std::string ToCp1251(QStringView text);

// The core's line break, CR LF, as the widgets write it into their text.
inline constexpr QLatin1StringView kCrLfText(tolvaro::kCrLf.data(), static_cast<qsizetype>(tolvaro::kCrLf.size()));

}  // namespace tolvaro::ui
