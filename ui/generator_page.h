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
class RosterFileDialogs;
class SessionSignals;

// The page tsGen "Генератор" over the roster: its grid, the property grid and
// the description memo that edit the current character, and the four command
// buttons, whose commands it runs on the session. Every command first
// finishes the entry open in either editor.
class GeneratorPage : public QWidget {
  Q_OBJECT

 public:
  // The session and the window's dialogs outlive the page.
  GeneratorPage(tolvaro::RosterSession& session, RosterFileDialogs& dialogs, QWidget* parent = nullptr);

  // The page's controls in Tab order: the four buttons, the roster grid, the
  // property grid, the description memo.
  std::vector<QWidget*> TabStops() const;

  // Finishes the entry open in the property grid or the description, as a
  // click on the roster grid would: its value is written.
  void FinishEntry();
  // "Загрузить" with this file, as the open dialog or a drop gives it.
  void LoadRosterFile(const QString& file);

 signals:
  // The user asked for the roster grid's context menu at this point of the
  // screen.
  void RosterMenuRequested(const QPoint& globalPos);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void btNewClick();
  void btDelClick();
  void btSaveClick();
  void btLoadClick();

  tolvaro::RosterSession& session_;
  RosterFileDialogs& dialogs_;
  // "Новый" is under way: the character it makes is to be shown.
  bool showingNew_ = false;
  RecordLink* dsPers;
  SessionSignals* notices_;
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
