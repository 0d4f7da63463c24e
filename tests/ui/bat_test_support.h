#pragma once

#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <string>

#include "session/roster_session.h"
#include "ui/main_window.h"
#include "ui/widgets/check_group.h"
#include "ui/widgets/field_memo.h"
#include "ui/widgets/pers_grid.h"
#include "ui/widgets/pers_property_grid.h"
#include "ui/widgets/range_spin_box.h"
#include "ui/widgets/result_memo.h"

namespace tolvaro::testing {

// The tool as main() makes it: the open roster, and the window over it,
// which goes first.
struct Tool {
  RosterSession session;
  ui::TfMain window{session};
};

// Starts a test function of the window afresh: a new temporary folder, and a
// new tool with its window shown and active. False when either fails.
bool StartTool(std::unique_ptr<QTemporaryDir>& folder, std::unique_ptr<Tool>& tool);

// The controls of a window that the tests drive, found by their objectNames.
struct WindowControls {
  explicit WindowControls(Tool& tool);

  ui::TfMain& window;
  RosterSession& session;
  QTabWidget* pcMain;
  QWidget* tsGen;
  QWidget* tsBat;
  QPushButton* btNew;
  QPushButton* btDel;
  QPushButton* btSave;
  QPushButton* btLoad;
  ui::PersGrid* grGen;
  ui::PersPropertyGrid* vgGen;
  ui::FieldMemo* mmDescr;
  ui::PersGrid* grBatLeft;
  ui::PersGrid* grBatRight;
  ui::CheckGroup* cgBatOptLeft;
  ui::CheckGroup* cgBatOptRight;
  ui::RangeSpinBox* seBatOptBonusLeft;
  ui::RangeSpinBox* seBatOptAmountLeft;
  ui::RangeSpinBox* seBatOptBonusRight;
  ui::RangeSpinBox* seBatOptAmountRight;
  ui::ResultMemo* mmBatRes;
  QPushButton* btBatRes;
  QPushButton* btPersPrint;
};

// A character as the user enters it on the generator page; readable text.
struct Character {
  const char* login = "";
  const char* name = "";
  int S = 1;
  int L = 1;
  int K = 1;
  int M = 100;
  int R = 100;
  int B = 100;
  const char* description = "";
};

// Shows a page by clicking its tab.
void ShowPage(const WindowControls& controls, QWidget* page);

// The pointer comes onto the button from elsewhere in its window (the hover
// rule gives the button the focus).
void Hover(QPushButton* button);

// Hover, then a click.
void Press(QPushButton* button);

// Sets one value of the current roster record as a finished entry of the
// generator page's property grid or description memo does.
void WriteField(RosterSession& session, const char* field, const std::string& text);
void WriteField(RosterSession& session, const char* field, int value);

// "Новый" on the generator page, then the character's values entered.
void AddCharacter(const WindowControls& controls, const Character& character);

// Clicks the row of a list grid whose "Персонаж" cell shows name.
void ChooseRow(ui::PersGrid* grid, const QString& name);

// The "Персонаж" cells of a grid, top to bottom, and the one of its current row.
QStringList ShownNames(const ui::PersGrid* grid);
QString CurrentName(const ui::PersGrid* grid);

// Ticks or clears an option item by clicking it.
void SetOption(ui::CheckGroup* group, int item, bool ticked);

// Types text key by key into the widget with the focus-holding widget's
// events, any letters included.
void TypeText(QWidget* widget, const QString& text);

// Selects the editor's whole entry and types text over it; the entry is not
// finished yet.
void TypeEntry(ui::RangeSpinBox* editor, const QString& text);

// The Windows-1251 bytes of readable lines each followed by CR LF.
std::string CrLfLines(std::initializer_list<const char*> lines);

// The memo's text as Windows-1251 bytes.
std::string MemoBytes(const ui::ResultMemo* memo);

}  // namespace tolvaro::testing
