/*
 * Drives the tool's main window the way a user would, for the duel-page tests. WindowControls
 * waits until the duel page exists, then looks up each control by its objectName. The other
 * helpers act on those controls with synthetic mouse and key events, or write roster fields
 * straight through the session. StartTool comes first in each test function: it drops the old tool
 * before making a fresh folder and a new window that is shown and active. Text passes into the
 * roster as Windows-1251 bytes and is read back the same way.
 */
#include "tests/ui/bat_test_support.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTabBar>
#include <QtTest>

#include "roster/pers_table.h"
#include "tests/ui/ui_test_support.h"
#include "tests/support/cp1251.h"
#include "ui/models/text_codec.h"

using namespace tolvaro::ui;


namespace tolvaro::testing {
namespace {

// A missing or renamed control stops the run with a fatal message here, at construction, rather
// than leaving a null pointer to fail later.
template <typename T>
T* Find(TfMain& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("no control %s", name);
  return found;
}

// Model column holding the character name, read by ChooseRow, ShownNames and CurrentName.
constexpr int kNameColumn = 1;

// The duel page's controls come with the window's first frame.
TfMain& WithBatPageBuilt(TfMain& window) {
  // The window member is declared first, so this wait runs before any Find in the initializer
  // list, and those lookups then see the duel page's controls.
  if (!QTest::qWaitFor([&] { return window.findChild<QWidget*>(QStringLiteral("mmBatRes")) != nullptr; })) {
    qFatal("the duel page was never built");
  }
  return window;
}

}  // namespace

bool StartTool(std::unique_ptr<QTemporaryDir>& folder, std::unique_ptr<Tool>& tool) {
  // The old tool is destroyed before the old folder is replaced, so the previous window and
  // session go first.
  tool.reset();
  folder = std::make_unique<QTemporaryDir>();
  // When the folder is invalid, tool stays null.
  if (!folder->isValid()) return false;
  tool = std::make_unique<Tool>();
  tool->window.show();
  // True only when the window becomes active within kWaitMs.
  return QTest::qWaitForWindowActive(&tool->window, kWaitMs);
}

WindowControls::WindowControls(Tool& tool)
    : window(WithBatPageBuilt(tool.window)),
      session(tool.session),
      pcMain(Find<QTabWidget>(tool.window, "pcMain")),
      tsGen(Find<QWidget>(tool.window, "tsGen")),
      tsBat(Find<QWidget>(tool.window, "tsBat")),
      btNew(Find<QPushButton>(tool.window, "btNew")),
      btDel(Find<QPushButton>(tool.window, "btDel")),
      btSave(Find<QPushButton>(tool.window, "btSave")),
      btLoad(Find<QPushButton>(tool.window, "btLoad")),
      grGen(Find<PersGrid>(tool.window, "grGen")),
      vgGen(Find<PersPropertyGrid>(tool.window, "vgGen")),
      mmDescr(Find<FieldMemo>(tool.window, "mmDescr")),
      grBatLeft(Find<PersGrid>(tool.window, "grBatLeft")),
      grBatRight(Find<PersGrid>(tool.window, "grBatRight")),
      cgBatOptLeft(Find<CheckGroup>(tool.window, "cgBatOptLeft")),
      cgBatOptRight(Find<CheckGroup>(tool.window, "cgBatOptRight")),
      seBatOptBonusLeft(Find<RangeSpinBox>(tool.window, "seBatOptBonusLeft")),
      seBatOptAmountLeft(Find<RangeSpinBox>(tool.window, "seBatOptAmountLeft")),
      seBatOptBonusRight(Find<RangeSpinBox>(tool.window, "seBatOptBonusRight")),
      seBatOptAmountRight(Find<RangeSpinBox>(tool.window, "seBatOptAmountRight")),
      mmBatRes(Find<ResultMemo>(tool.window, "mmBatRes")),
      btBatRes(Find<QPushButton>(tool.window, "btBatRes")),
      btPersPrint(Find<QPushButton>(tool.window, "btPersPrint")) {}

void ShowPage(const WindowControls& controls, QWidget* page) {
  QTabBar* tabs = controls.pcMain->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(controls.pcMain->indexOf(page)).center());
}

void Hover(QPushButton* button) {
  // Moving to the window's corner first makes the next move a real entry onto the button, even if
  // the pointer was already over it.
  QTest::mouseMove(button->window(), QPoint(1, 1));
  QTest::mouseMove(button);
}

void Press(QPushButton* button) {
  Hover(button);
  QTest::mouseClick(button, Qt::LeftButton);
}

void WriteField(RosterSession& session, const char* field, const std::string& text) {
  session.SetField(session.Pers().FieldIndex(field), text);
}

void WriteField(RosterSession& session, const char* field, int value) {
  // The session stores numbers as double.
  session.SetField(session.Pers().FieldIndex(field), static_cast<double>(value));
}

void AddCharacter(const WindowControls& controls, const Character& character) {
  // The new record becomes the current one, which the writes below fill.
  Press(controls.btNew);
  RosterSession& pers = controls.session;
  WriteField(pers, "Login", Cp1251(character.login));
  WriteField(pers, "Name", Cp1251(character.name));
  const std::pair<const char*, int> values[] = {{"S", character.S}, {"L", character.L}, {"K", character.K},
                                                {"M", character.M}, {"R", character.R}, {"B", character.B}};
  for (const auto& [field, value] : values) WriteField(pers, field, value);
  WriteField(pers, "D", Cp1251(character.description));
}

void ChooseRow(PersGrid* grid, const QString& name) {
  const QAbstractItemModel* shown = grid->model();
  for (int row = 0; row < shown->rowCount(); ++row) {
    const QModelIndex cell = shown->index(row, kNameColumn);
    // Exact text match, and the first matching row wins.
    if (cell.data().toString() != name) continue;
    // Scrolling first keeps visualRect on screen, so the click lands on the row.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    return;
  }
  // QFAIL returns only from this helper, so the calling test goes on unless it checks for failure.
  QFAIL(qPrintable(QStringLiteral("no row shows %1").arg(name)));
}

QStringList ShownNames(const PersGrid* grid) {
  QStringList names;
  const QAbstractItemModel* shown = grid->model();
  for (int row = 0; row < shown->rowCount(); ++row) names << shown->index(row, kNameColumn).data().toString();
  return names;
}

QString CurrentName(const PersGrid* grid) {
  const QModelIndex current = grid->currentIndex();
  // Takes the name column of the current row, whatever column is current; an empty string when
  // there is no current row.
  return current.isValid() ? current.siblingAtColumn(kNameColumn).data().toString() : QString();
}

void SetOption(CheckGroup* group, int item, bool ticked) {
  QCheckBox* box = group->Item(item);
  // Clicks only when the state differs, because each click toggles the box.
  if (box->isChecked() != ticked) QTest::mouseClick(box, Qt::LeftButton);
}

void TypeText(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    // Each character is sent as text with Key_unknown, so characters that no key maps to still
    // arrive.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
}

void TypeEntry(RangeSpinBox* editor, const QString& text) {
  editor->setFocus(Qt::MouseFocusReason);
  // Ctrl+A selects the whole entry so that typing replaces it; empty text deletes the selection
  // instead.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(editor, Qt::Key_Delete);
  } else {
    TypeText(editor, text);
  }
}

std::string CrLfLines(std::initializer_list<const char*> lines) {
  std::string text;
  // For {"a","b"} the result is "a\r\nb\r\n"; the last line also ends with CR LF.
  for (const char* line : lines) text += Cp1251(line) + "\r\n";
  return text;
}

// Returns bytes in the same form that CrLfLines builds.
std::string MemoBytes(const ResultMemo* memo) { return ToCp1251(memo->Text()); }

}  // namespace tolvaro::testing
