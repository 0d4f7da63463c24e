#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tolvaro::ui {

// File names and the system's error texts as the core's file access takes
// and gives them. Unlike character data they are not Windows-1251: on Linux
// a name is the file system's bytes and a reason is in the locale's
// encoding; on Windows both are UTF-8, so that a Cyrillic name survives on a
// system whose ANSI code page lacks it.

std::string FileNameForCore(const QString& fileName);
QString FileNameFromCore(std::string_view fileName);
QString SystemReasonFromCore(std::string_view reason);

}  // namespace tolvaro::ui
