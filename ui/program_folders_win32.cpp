// The user's own programs folder (%LOCALAPPDATA%\Programs) and the system's
// (%ProgramFiles%), where the user may be allowed to write all the same.

#include <windows.h>
#include <shlobj.h>

#include <QDir>
#include <QFileInfo>

#include "ui/program_folders.h"

namespace tolvaro::ui {

namespace {

// What the installer leaves beside the program (packaging/windows).
constexpr const char* kUninstaller = "uninstall.exe";

QString KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  QString folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
    folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
  }
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

QStringList SystemProgramFolders() {
  QStringList folders;
  for (const KNOWNFOLDERID* id : {&FOLDERID_UserProgramFiles, &FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86}) {
    const QString folder = KnownFolder(*id);
    if (!folder.isEmpty()) folders.push_back(folder);
  }
  // Where the user's own programs folder is not known by its own name (wine),
  // it is where Windows puts it: Programs in the user's local application data.
  const QString localData = KnownFolder(FOLDERID_LocalAppData);
  if (!localData.isEmpty()) {
    const QString userPrograms = QDir(localData).filePath(QStringLiteral("Programs"));
    if (!folders.contains(userPrograms, Qt::CaseInsensitive)) folders.push_back(userPrograms);
  }
  return folders;
}

bool InstallerMarked(const QString& programFolder) {
  return QFileInfo::exists(QDir(programFolder).filePath(QString::fromLatin1(kUninstaller)));
}

}  // namespace tolvaro::ui
