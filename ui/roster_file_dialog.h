#pragma once

#include <QFileDialog>
#include <QString>
#include <functional>
#include <optional>

namespace tolvaro::ui {

// The open and save dialogs of roster files (odMain, sdMain): one filter shown
// as "*.sav", the default extension .sav, the platform's own title. The open
// dialog takes only existing files; the save dialog replaces a file without
// asking. Each offers again the file name last chosen in it during the run.
class RosterFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  RosterFileDialog(QFileDialog::AcceptMode mode, QWidget* parent = nullptr);

  // Shows the dialog starting in folder; the chosen file, or none when the
  // user cancels.
  std::optional<QString> Ask(const QString& folder);

  const QString& LastChosen() const { return lastChosen_; }

  // Every way the dialog closes ends here.
  void done(int result) override;

 private:
  QString lastChosen_;
};

// The folder that holds the executable, without a trailing separator.
QString ExecutableFolder();

// The folder the roster file dialogs start in: the one that holds the
// executable while the user may write there (a copy run from its own folder
// keeps its rosters beside it), else the user's documents folder, or the home
// folder where that does not exist. An installed program's folder is no place
// to save.
QString DialogStartFolder();

// The same choice among given folders; writable tells whether the user may
// write into a folder.
QString DialogStartFolder(const QString& programFolder, const QString& documentsFolder, const QString& homeFolder,
                          const std::function<bool(const QString&)>& writable);

}  // namespace tolvaro::ui
