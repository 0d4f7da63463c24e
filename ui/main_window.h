#pragma once

#include <QFileDialog>
#include <QMainWindow>

#include "session/roster_session.h"

class QAction;
class QTabWidget;

namespace tolvaro::ui {

class DuelPage;
class GeneratorPage;
class RosterFileDialog;

// The main window fMain over the open roster of the run (the session): it
// builds its two pages over the session and wires what happens on the pages,
// the undo and redo keys, the roster grid's menu and a roster file dropped
// on the window to its handlers, each of which runs its core code through
// the failure boundary (RunShowingFailure).
class TfMain : public QMainWindow {
  Q_OBJECT

 public:
  // The session outlives the window.
  explicit TfMain(tolvaro::RosterSession& session, QWidget* parent = nullptr);

 private:
  // Generator page handlers.
  void btNewClick();
  void btDelClick();
  void btSaveClick();
  void btLoadClick();
  // "Загрузить" with this file, as the dialog or a drop gives it.
  void LoadRosterFile(const QString& file);

  // Undo and redo of the roster's steps, from the keys and the roster grid's
  // menu.
  void UndoStep();
  void RedoStep();
  void UndoKey();
  void RedoKey();
  void ShowRosterMenu(const QPoint& globalPos);

  // Takes a roster file dragged onto any part of the window.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Duel page handlers.
  void pcMainChange();
  void btBatResClick();
  void btPersPrintClick();

  // The duel page is hidden at start: its controls are built once, right
  // after the window's first frame (so the window shows sooner), or at once
  // should the page be shown before that.
  void EnsureBatPage();

  // Made when first shown (a file dialog is costly to build), then kept for
  // the run so that each offers again the name last chosen in it.
  RosterFileDialog& FileDialog(RosterFileDialog*& dialog, QFileDialog::AcceptMode mode, const char* name);

  tolvaro::RosterSession& session_;
  QTabWidget* pcMain;
  GeneratorPage* tsGen;
  DuelPage* tsBat;
  RosterFileDialog* odMain = nullptr;
  RosterFileDialog* sdMain = nullptr;
  QAction* undoAction;
  QAction* redoAction;
};

}  // namespace tolvaro::ui
