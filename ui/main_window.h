#pragma once

#include <QFileDialog>
#include <QMainWindow>

#include "session/roster_session.h"

class QTabWidget;

namespace tolvaro::ui {

class DuelPage;
class GeneratorPage;
class RosterFileDialog;

// The main window fMain over the open roster of the run (the roster mdPers
// with its rules, the duel lists mdBat1 and mdBat2, the duel's random
// source): it builds its two pages over the tables and wires what happens on
// the pages to its handlers, each of which runs its core code through the
// failure boundary (RunShowingFailure).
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
};

}  // namespace tolvaro::ui
