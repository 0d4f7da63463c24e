#pragma once

#include <QWidget>
#include <vector>

#include "session/roster_session.h"

class QGroupBox;
class QPushButton;

namespace tolvaro::ui {

class FieldMemo;
class HotZoneSplitter;
class PersGrid;
class PersPropertyGrid;
class RecordLink;

// The page tsGen "Генератор" over the roster: its grid, the property grid and
// the description memo that edit the current character, and the four command
// buttons, whose presses it passes on.
class GeneratorPage : public QWidget {
  Q_OBJECT

 public:
  // The session outlives the page.
  explicit GeneratorPage(tolvaro::RosterSession& session, QWidget* parent = nullptr);

  // The page's controls in Tab order: the four buttons, the roster grid, the
  // property grid, the description memo.
  std::vector<QWidget*> TabStops() const;

 signals:
  void NewPressed();
  void DeletePressed();
  void SavePressed();
  void LoadPressed();
  // The user asked for the roster grid's context menu at this point of the
  // screen.
  void RosterMenuRequested(const QPoint& globalPos);

 private:
  RecordLink* dsPers;
  QGroupBox* gbGenBot;
  QPushButton* btNew;
  QPushButton* btDel;
  QPushButton* btSave;
  QPushButton* btLoad;
  QGroupBox* gbPers;
  PersPropertyGrid* vgGen;
  QGroupBox* gbPersDescr;
  FieldMemo* mmDescr;
  HotZoneSplitter* spMain;
  PersGrid* grGen;
};

}  // namespace tolvaro::ui
