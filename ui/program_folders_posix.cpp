// A program installed by the package manager lives in folders that only the
// administrator may write to: the writable test alone tells it from a copy.

#include "ui/program_folders.h"

namespace tolvaro::ui {

QStringList SystemProgramFolders() { return {}; }

bool InstallerMarked(const QString&) { return false; }

}  // namespace tolvaro::ui
