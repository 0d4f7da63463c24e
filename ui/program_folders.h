#pragma once

#include <QString>
#include <QStringList>

namespace tolvaro::ui {

// What the system tells of where programs are installed; one file per
// platform.

// The folders in which the system keeps installed programs, each with "/"
// as its separator; none where programs are installed out of the user's
// reach anyway.
QStringList SystemProgramFolders();

// Whether the program's installer put the program into programFolder.
bool InstallerMarked(const QString& programFolder);

}  // namespace tolvaro::ui
