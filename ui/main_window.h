#pragma once

#include <QMainWindow>
#include <memory>

#include "session/roster_session.h"

class QAction;
class QTabWidget;

namespace tolvaro::ui {

class DuelPage;
class GeneratorPage;
class RosterFileDialogs;

// The main window fMain over the open roster of the run (the session): it
// builds its two pages over the session, each of which runs its own
// commands, and keeps what is the whole window's: the page control, the undo
// and redo keys and the roster grid's menu that offers them, a roster file
// dropped on the window, and the file dialogs. Each of its handlers runs its
// core code through the failure boundary (RunShowingFailure).
class TfMain : public QMainWindow {
  Q_OBJECT

 public:
  // The session outlives the window.
  explicit TfMain(tolvaro::RosterSession& session, QWidget* parent = nullptr);
  ~TfMain() override;

 private:
  // Undo and redo of the roster's steps, from the keys and the roster grid's
  // menu.
  void UndoStep();
  void RedoStep();
  void UndoKey();
  void RedoKey();
  void ShowRosterMenu(const QPoint& globalPos);

  // Takes a roster file dragged onto any part of the window.
  bool eventFilter(QObject* watched, QEvent* event) override;

  void pcMainChange();

  // The duel page is hidden at start: its controls are built once, right
  // after the window's first frame (so the window shows sooner), or at once
  // should the page be shown before that.
  void EnsureBatPage();

  tolvaro::RosterSession& session_;
  std::unique_ptr<RosterFileDialogs> dialogs_;
  QTabWidget* pcMain;
  GeneratorPage* tsGen;
  DuelPage* tsBat;
  QAction* undoAction;
  QAction* redoAction;
};

}  // namespace tolvaro::ui
