#include "ui/roster_file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
}

std::optional<QString> RosterFileDialog::Ask(const QString& folder) {
  setDirectory(folder);
  // A full path brings its own folder with it, as the platform dialogs do.
  selectFile(lastChosen_);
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

QString ExecutableFolder() { return QCoreApplication::applicationDirPath(); }

QString DialogStartFolder() {
  return DialogStartFolder(ExecutableFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                           QDir::homePath(), [](const QString& folder) { return QFileInfo(folder).isWritable(); });
}

QString DialogStartFolder(const QString& programFolder, const QString& documentsFolder, const QString& homeFolder,
                          const std::function<bool(const QString&)>& writable) {
  if (writable(programFolder)) return programFolder;
  if (!documentsFolder.isEmpty() && QFileInfo(documentsFolder).isDir()) return documentsFolder;
  return homeFolder;
}

}  // namespace tolvaro::ui
