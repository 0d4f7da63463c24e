#pragma once

#include <QFileDialog>
#include <QString>
#include <functional>
#include <optional>

namespace tolvaro::ui {

// The open and save dialogs of roster files (odMain, sdMain): one filter shown
// as "*.sav", the default extension .sav, the platform's own title. The open
// dialog takes only existing files; the save dialog replaces a file without
// asking. Each offers again the file last chosen in it during the run, in its
// folder.
class RosterFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  RosterFileDialog(QFileDialog::AcceptMode mode, QWidget* parent = nullptr);

  // Shows the dialog starting in folder; the chosen file, or none when the
  // user cancels.
  std::optional<QString> Ask(const QString& folder);

  // Every way the dialog closes ends here.
  void done(int result) override;

 private:
  QString lastChosen_;
};

// The two file dialogs of the window, made when first shown (a file dialog
// is costly to build) and then kept for the run, so that each offers again
// the name last chosen in it.
class RosterFileDialogs {
 public:
  // The dialogs are the window's children.
  explicit RosterFileDialogs(QWidget& window) : window_(window) {}

  // "Загрузить" and "Сохранить": the chosen file, or none when the user
  // cancels.
  std::optional<QString> AskOpen();
  std::optional<QString> AskSave();

 private:
  RosterFileDialog& Dialog(RosterFileDialog*& dialog, QFileDialog::AcceptMode mode, const char* name);

  QWidget& window_;
  RosterFileDialog* odMain_ = nullptr;
  RosterFileDialog* sdMain_ = nullptr;
};

// The folder that holds the executable, without a trailing separator.
QString ExecutableFolder();

// The folder the roster file dialogs start in: the one that holds the
// executable when it is a copy of its own there that the user may write to
// (a copy run from its own folder keeps its rosters beside it), else the
// user's documents folder, or the home folder where that does not exist. An
// installed program's folder is no place to save, even where the user may
// write to it (a program installed for the user alone).
QString DialogStartFolder();

// The same choice among given folders; installed tells whether the program
// is an installed one, writable whether the user may write into a folder.
QString DialogStartFolder(const QString& programFolder, bool installed, const QString& documentsFolder,
                          const QString& homeFolder, const std::function<bool(const QString&)>& writable);

// Whether the program in programFolder is an installed one: its installer
// marked the folder, or it lies within one of the system's programFolders
// (letter case aside, as on the systems that have such folders).
bool InstalledProgram(const QString& programFolder, const QStringList& programFolders, bool marked);

}  // namespace tolvaro::ui
