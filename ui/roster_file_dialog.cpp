#include "ui/roster_file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "ui/program_folders.h"

namespace tolvaro::ui {

namespace {

constexpr const char* kFilter = "*.sav";
constexpr const char* kExtension = "sav";

}  // namespace

RosterFileDialog::RosterFileDialog(QFileDialog::AcceptMode mode, QWidget* parent) : QFileDialog(parent) {
  setAcceptMode(mode);
  setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Without a bracketed pattern the filter's text is both what is shown and
  // what is matched.
  setNameFilter(QString::fromLatin1(kFilter));
  setDefaultSuffix(QString::fromLatin1(kExtension));
  setOption(QFileDialog::DontConfirmOverwrite, mode == QFileDialog::AcceptSave);
  setOption(QFileDialog::ReadOnly, false);
  setSizeGripEnabled(true);
  setWindowModality(Qt::ApplicationModal);
  // Qt's own titles, translated: Qt gives them to its own dialog only, and
  // the platform dialog of Windows would show the empty title it is handed.
  setWindowTitle(mode == QFileDialog::AcceptOpen ? QFileDialog::tr("Open") : QFileDialog::tr("Save As"));
}

std::optional<QString> RosterFileDialog::Ask(const QString& folder) {
  if (lastChosen_.isEmpty()) {
    setDirectory(folder);
  } else {
    // The platform dialog of Windows takes the name alone, in the folder it
    // is given.
    const QFileInfo last(lastChosen_);
    setDirectory(last.absolutePath());
    selectFile(last.fileName());
  }
  if (exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  lastChosen_ = chosen.first();
  return lastChosen_;
}

void RosterFileDialog::done(int result) {
  // The file name's completion list is a window of its own that does not
  // close with the dialog: left open, it would swallow the next click on the
  // main window. While the dialog is up, every open popup is one of its own.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->hide();
    if (QApplication::activePopupWidget() == popup) break;  // not a popup the toolkit tracks any more
  }
  QFileDialog::done(result);
}

RosterFileDialog& RosterFileDialogs::Dialog(RosterFileDialog*& dialog, QFileDialog::AcceptMode mode,
                                            const char* name) {
  if (dialog == nullptr) {
    dialog = new RosterFileDialog(mode, &window_);
    dialog->setObjectName(name);
  }
  return *dialog;
}

std::optional<QString> RosterFileDialogs::AskOpen() {
  return Dialog(odMain_, QFileDialog::AcceptOpen, "odMain").Ask(DialogStartFolder());
}

std::optional<QString> RosterFileDialogs::AskSave() {
  return Dialog(sdMain_, QFileDialog::AcceptSave, "sdMain").Ask(DialogStartFolder());
}

QString ExecutableFolder() { return QCoreApplication::applicationDirPath(); }

QString DialogStartFolder() {
  const QString program = ExecutableFolder();
  return DialogStartFolder(program, InstalledProgram(program, SystemProgramFolders(), InstallerMarked(program)),
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(),
                           [](const QString& folder) { return QFileInfo(folder).isWritable(); });
}

QString DialogStartFolder(const QString& programFolder, bool installed, const QString& documentsFolder,
                          const QString& homeFolder, const std::function<bool(const QString&)>& writable) {
  if (!installed && writable(programFolder)) return programFolder;
  if (!documentsFolder.isEmpty() && QFileInfo(documentsFolder).isDir()) return documentsFolder;
  return homeFolder;
}

bool InstalledProgram(const QString& programFolder, const QStringList& programFolders, bool marked) {
  if (marked) return true;
  const QString program = QDir::cleanPath(programFolder) + u'/';
  for (const QString& folder : programFolders) {
    if (program.startsWith(QDir::cleanPath(folder) + u'/', Qt::CaseInsensitive)) return true;
  }
  return false;
}

}  // namespace tolvaro::ui
