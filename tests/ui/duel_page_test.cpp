// The duel page "Мочильня" on the real window: its controls, the refill of its
// lists, the duel report and the character sheet in its memo, the spin
// editors' corrections and the failures shown in the failure box.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTextBlock>
#include <QtTest>
#include <memory>

#include "roster/pers_table.h"
#include "sheet/memo_text.h"
#include "sheet/pers_sheet.h"
#include "tests/support/cp1251.h"
#include "tests/support/roster_test_support.h"
#include "tests/ui/bat_test_support.h"
#include "tests/ui/ui_test_support.h"
#include "ui/duel_page.h"
#include "ui/models/character_rows_model.h"
#include "ui/models/duel_list_model.h"
#include "ui/models/text_codec.h"
#include "ui/main_window.h"
#include "ui/widgets/panel_box.h"

using namespace tolvaro::ui;

using namespace tolvaro::testing;

namespace {

// Both worked duels pit these two against each other.
const Character kGuard{.login = "страж", .name = "Страж"};
// Only the login and the name are given, here and for kGuard; every other member keeps what
// Character's own initializers give it.
const Character kMercenary{.login = "наёмник", .name = "Наёмник"};

// Sets each value the sheet's table shows, plus a description. БЭ and РЭ are not set here: the 937
// and 134 in kElsaSheetHead are what the roster works out from these values.
const Character kElsa{.login = "player1",
                      .name = "Эльза",
                      .S = 2,
                      .L = 3,
                      .K = 1,
                      .M = 300,
                      .R = 200,
                      .B = 150,
                      .description = "Наёмница с севера."};

// The sheet only as far as the end of the table. Each use appends the description's lines and the
// closing "[/more][/priv]" through CrLfLines, so the expected text matches the memo byte for byte.
const std::string kElsaSheetHead = CrLfLines({
    "[priv=player1][more=Эльза][table id=oknt align=center]",
    "[tr][td id=oknt_bt align=center]Сила[/td][td id=oknt_bt align=center]2[/td][/tr]",
    "[tr][td id=oknt_bt align=center]Ловкость[/td][td id=oknt_bt align=center]3[/td][/tr]",
    "[tr][td id=oknt_bt align=center]Красота[/td][td id=oknt_bt align=center]1[/td][/tr]",
    "[tr][td id=oknt_bt align=center]Фехтование[/td][td id=oknt_bt align=center]300[/td][/tr]",
    "[tr][td id=oknt_bt align=center]Рукопашный бой[/td][td id=oknt_bt align=center]200[/td][/tr]",
    "[tr][td id=oknt_bt align=center]Бег[/td][td id=oknt_bt align=center]150[/td][/tr]",
    "[tr][td id=oknt_bt align=center]БЭ[/td][td id=oknt_bt align=center]937[/td][/tr]",
    "[tr][td id=oknt_bt align=center]РЭ[/td][td id=oknt_bt align=center]134[/td][/tr]",
    "[/table]",
});

// The sheet of a list with no record: each value cell is empty, the description is an empty line,
// and the closing tag still comes last.
const std::string kEmptySheet = CrLfLines({
    "[priv=][more=][table id=oknt align=center]",
    "[tr][td id=oknt_bt align=center]Сила[/td][td id=oknt_bt align=center][/td][/tr]",
    "[tr][td id=oknt_bt align=center]Ловкость[/td][td id=oknt_bt align=center][/td][/tr]",
    "[tr][td id=oknt_bt align=center]Красота[/td][td id=oknt_bt align=center][/td][/tr]",
    "[tr][td id=oknt_bt align=center]Фехтование[/td][td id=oknt_bt align=center][/td][/tr]",
    "[tr][td id=oknt_bt align=center]Рукопашный бой[/td][td id=oknt_bt align=center][/td][/tr]",
    "[tr][td id=oknt_bt align=center]Бег[/td][td id=oknt_bt align=center][/td][/tr]",
    "[tr][td id=oknt_bt align=center]БЭ[/td][td id=oknt_bt align=center][/td][/tr]",
    "[tr][td id=oknt_bt align=center]РЭ[/td][td id=oknt_bt align=center][/td][/tr]",
    "[/table]",
    "",
    "[/more][/priv]",
});

// The first duel after start: "Страж" with two opponents against "Наёмник"
// with "Не убивать" and a bonus of 100.
const std::string kFirstDuelReport = CrLfLines({
    "====================",
    "Наёмник не получил ранений",
    "====================",
    "Страж получил ранение",
    "Место попадания: голова",
    "Тяжесть ранения: тяжелое",
    "====================",
});

// The second duel after start: "Страж" with E 1000, "Попытка обезоружить"
// and a bonus of 100 against "Наёмник" bare-handed.
const std::string kSecondDuelReport = CrLfLines({
    "====================",
    "Наёмник обезоружен",
    "====================",
    "Страж не получил ранений",
    "====================",
});

// Lets the byte-exact comparisons run on QByteArray, which QCOMPARE prints in full when the two
// sides differ.
QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// Presses a button whose handler is to fail; what the failure box showed.
ShownBox PressFailing(QPushButton* button) {
  // Filled in by the watcher that CloseNextMessageBox sets up; seen.shown stays false if no box
  // came.
  ShownBox seen;
  // Has to come before the press, because the box appears inside Press; a watcher set up
  // afterwards would miss it.
  CloseNextMessageBox(&seen);
  Press(button);
  return seen;
}

// Types text into the memo at its end, as the user does.
void TypeIntoMemo(ResultMemo* memo, const QString& text) {
  // The mouse focus reason matches a click. Moving to the end makes the typed text follow whatever
  // the memo already holds, so tests can compare the whole memo against the typed text alone.
  memo->setFocus(Qt::MouseFocusReason);
  memo->moveCursor(QTextCursor::End);
  TypeText(memo, text);
}

}  // namespace

// Each slot, and each data row of a slot, gets a newly started window from init() and drops it in
// cleanup(). No state carries over between them, including the random source the duels draw from.
class DuelPageTest : public QObject {
  Q_OBJECT

 private:
  // Owns the window and the session that the tests reach through tool_->session.
  std::unique_ptr<Tool> tool_;
  TfMain* window_ = nullptr;  // tool_'s
  // Pointers to the window's controls, looked up once the window is active. They point into tool_,
  // so c_ is always released before tool_.
  std::unique_ptr<WindowControls> c_;

  // A new window, not yet shown, with a fresh random source.
  void NewWindow() {
    // c_ and window_ still refer into the old Tool, so both are cleared before the Tool they point
    // into is replaced.
    c_.reset();
    window_ = nullptr;
    // A new Tool for each test. The worked duels expect exact reports from the first presses after
    // start, and those depend on the random source being new.
    tool_ = std::make_unique<Tool>();
    window_ = &tool_->window;
  }

  // T defaults to QWidget. Searches the whole window by object name and returns nullptr for a
  // control the page has not built yet, which pageLeftAloneIsBuiltOnceTheWindowIsUp waits on.
  template <typename T = QWidget>
  T* Control(const char* name) const {
    // The object names are plain ASCII, so Latin-1 converts them exactly.
    return window_->findChild<T*>(QString::fromLatin1(name));
  }

  // The window as the user finds it after start.
  void StartWindow() {
    // Goes through NewWindow, so any earlier window is torn down first.
    NewWindow();
    window_->show();
    // QVERIFY returns from this helper on failure, which leaves c_ null. WindowControls is only
    // built once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window_, tolvaro::testing::kWaitMs));
    // Built after the window is up, so the controls it looks up exist by then.
    c_ = std::make_unique<WindowControls>(*tool_);
  }

  void AddCharacters(std::initializer_list<Character> characters) {
    // Added one after another in the order given, through the window's own controls, as a user
    // would add them.
    for (const Character& character : characters) AddCharacter(*c_, character);
  }

  // Sets one side's options, bonus and opponents through the controls, each
  // entry finished by moving on.
  void SetSide(CheckGroup* options, RangeSpinBox* bonus, RangeSpinBox* amount, std::initializer_list<int> ticked,
               int bonusValue, int amountValue) {
    // Every item is set, ticked or cleared, so options left over from an earlier SetSide are
    // undone. An item is ticked when its index appears anywhere in ticked.
    for (int item = 0; item < options->Count(); ++item)
      SetOption(options, item, std::count(ticked.begin(), ticked.end(), item) > 0);
    // TypeEntry leaves an entry unfinished; spinEditorsCorrectAFinishedEntry shows that the value
    // stays put until the entry is finished.
    TypeEntry(bonus, QString::number(bonusValue));
    TypeEntry(amount, QString::number(amountValue));
    // Return finishes the amount's entry, so the next press reads the typed amount rather than the
    // old one.
    QTest::keyClick(amount, Qt::Key_Return);
  }

 private slots:
  // init and cleanup wrap every slot, so no test sees another's characters, lists or memo text.
  void init() { StartWindow(); }

  // Torn down in dependency order: the control pointers, then the window pointer, then the Tool
  // that owns both.
  void cleanup() {
    c_.reset();
    window_ = nullptr;
    tool_.reset();
  }

  // ---- the page ------------------------------------------------------------

  void controlsCarryTheirNamesAndCaptions_data() {
    // One row per control on the page. A control with no visible text has an empty caption.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName");
    // The row's tag is also the object name that the test looks up.
    const auto row = [](const char* name, const char* className, const QString& caption, const QString& accessible) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className) << caption << accessible;
    };
    const QString left = QStringLiteral("1й персонаж");
    const QString right = QStringLiteral("2й персонаж");
    const QString options = QStringLiteral("Опции");
    const QString bonus = QStringLiteral("Суммарный бонус, %");
    const QString amount = QStringLiteral("Количество противников");
    // The group boxes' titles carry a space on each side, while their accessible names do not.
    row("gbBatLeft", "tolvaro::ui::PanelBox", QStringLiteral(" 1й персонаж "), left);
    row("grBatLeft", "tolvaro::ui::PersGrid", QString(), left);
    row("gbBatOptLeft", "tolvaro::ui::PanelBox", QStringLiteral(" Опции "), options);
    row("cgBatOptLeft", "tolvaro::ui::CheckGroup", QString(), options);
    row("lbBatOptLeft1", "QLabel", bonus, bonus);
    row("seBatOptBonusLeft", "tolvaro::ui::RangeSpinBox", QString(), bonus);
    row("lbBatOptLeft2", "QLabel", amount, amount);
    row("seBatOptAmountLeft", "tolvaro::ui::RangeSpinBox", QString(), amount);
    row("gbBatRiht", "tolvaro::ui::PanelBox", QStringLiteral(" 2й персонаж "), right);
    row("grBatRight", "tolvaro::ui::PersGrid", QString(), right);
    row("gbBatOptRight", "tolvaro::ui::PanelBox", QStringLiteral(" Опции "), options);
    row("cgBatOptRight", "tolvaro::ui::CheckGroup", QString(), options);
    row("lbBatOptRight1", "QLabel", bonus, bonus);
    row("seBatOptBonusRight", "tolvaro::ui::RangeSpinBox", QString(), bonus);
    row("lbBatOptRight2", "QLabel", amount, amount);
    row("seBatOptAmountRight", "tolvaro::ui::RangeSpinBox", QString(), amount);
    row("grBatRes", "tolvaro::ui::PanelBox", QStringLiteral(" Результат "), QStringLiteral("Результат"));
    row("mmBatRes", "tolvaro::ui::ResultMemo", QString(), QStringLiteral("Результат"));
    // This frame has neither a title nor an accessible name, and the empty strings check that.
    row("gbBatCon", "tolvaro::ui::PanelBox", QString(), QString());
    row("btBatRes", "QPushButton", QStringLiteral("Результат боя"), QStringLiteral("Результат боя"));
    row("btPersPrint", "QPushButton", QStringLiteral("Таблица 1го персонажа"), QStringLiteral("Таблица 1го персонажа"));
  }
  void controlsCarryTheirNamesAndCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    // findChildren searches the whole subtree of the page, so the count of 1 also rules out a
    // second control with the same name anywhere on the page.
    const QList<QWidget*> found = c_->tsBat->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.first();
    // Compares the exact class, namespace included, as the meta-object reports it, so a subclass
    // would not pass.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    // The caption is checked through whichever cast applies. A control that is none of these kinds
    // is checked only by class and accessible name.
    if (auto* box = qobject_cast<QGroupBox*>(control)) QCOMPARE(box->title(), caption);
    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), caption);
    QCOMPARE(control->accessibleName(), accessibleName);
    // The page's tab caption is rechecked in every row.
    QCOMPARE(c_->pcMain->tabText(c_->pcMain->indexOf(c_->tsBat)), QStringLiteral("Мочильня"));
  }

  // The page's controls are built after the window's first frame; a page
  // brought up before that is whole the moment it shows.
  void pageShownBeforeTheFirstFrameIsWhole_data() {
    // true: the page is made current before show(); false: it is made current right after show().
    QTest::addColumn<bool>("switchBeforeShow");
    QTest::newRow("chosen before the window shows") << true;
    QTest::newRow("chosen as the window shows") << false;
  }
  void pageShownBeforeTheFirstFrameIsWhole() {
    QFETCH(bool, switchBeforeShow);
    NewWindow();
    // The tab widget and the page exist before the first frame, while the page's controls may not.
    auto* pages = Control<QTabWidget>("pcMain");
    QWidget* page = Control("tsBat");
    // Made current while the window is still hidden.
    if (switchBeforeShow) pages->setCurrentWidget(page);
    window_->show();
    // Made current with no pass of the event loop after show().
    if (!switchBeforeShow) pages->setCurrentWidget(page);
    // Shown at once, not a pass of the event loop later.
    for (const char* name : {"gbBatLeft", "grBatLeft", "cgBatOptLeft", "seBatOptAmountLeft", "gbBatRiht",
                             "grBatRight", "lbBatOptRight1", "grBatRes", "mmBatRes", "btBatRes", "btPersPrint"}) {
      // QVERIFY2 names the missing or hidden control in its message.
      QWidget* control = Control(name);
      QVERIFY2(control != nullptr && control->isVisible(), name);
    }
    // The count taken now has to survive a pass of the event loop; a larger count afterwards would
    // mean the page was built a second time.
    const qsizetype count = page->findChildren<QWidget*>().size();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QCOMPARE(page->findChildren<QWidget*>().size(), count);
  }

  // The page is never made current here, so its controls come only from the build after the first
  // frame.
  void pageLeftAloneIsBuiltOnceTheWindowIsUp() {
    NewWindow();
    auto* pages = Control<QTabWidget>("pcMain");
    QWidget* page = Control("tsBat");
    window_->show();
    // QTRY_VERIFY spins the event loop until the deferred build has happened.
    QTRY_VERIFY(Control<QPushButton>("btBatRes") != nullptr);
    // Building the page does not switch to it: the first page stays current and this page stays
    // hidden.
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(!page->isVisible());
    // Built once: a visit leaves the very same controls.
    QPushButton* button = Control<QPushButton>("btBatRes");
    // The same button object and the same number of children after the visit show that the visit
    // builds nothing new.
    const qsizetype count = page->findChildren<QWidget*>().size();
    pages->setCurrentWidget(page);
    QCOMPARE(Control<QPushButton>("btBatRes"), button);
    QCOMPARE(page->findChildren<QWidget*>().size(), count);
    QVERIFY(button->isVisible());
  }

  // The growth is added to the window's size and is expected to end up in the page area unchanged.
  void layoutFollowsTheWindowSize_data() {
    QTest::addColumn<QSize>("growth");
    QTest::newRow("start size") << QSize(0, 0);
    QTest::newRow("wider and higher") << QSize(240, 130);
  }
  void layoutFollowsTheWindowSize() {
    QFETCH(QSize, growth);
    // The window is resized before the page is shown, so the page's first layout already has the
    // new size.
    window_->resize(window_->size() + growth);
    ShowPage(*c_, c_->tsBat);
    // Waits until the page fills the tab widget's page area; processEvents then lets the nested
    // layouts settle before any geometry is read.
    QTRY_COMPARE(c_->tsBat->size(), c_->pcMain->currentWidget()->size());
    QApplication::processEvents();
    // Returns a control's rectangle in the coordinates of the named frame, or of the page itself
    // when parent is null. Both are looked up under the page.
    const auto within = [this](const char* name, const char* parent) {
      QWidget* control = c_->tsBat->findChild<QWidget*>(QString::fromLatin1(name));
      QWidget* frame = parent != nullptr ? c_->tsBat->findChild<QWidget*>(QString::fromLatin1(parent)) : c_->tsBat;
      return QRect(control->mapTo(frame, QPoint(0, 0)), control->size());
    };
    // The page area: what the three panels cover, at the same place as the
    // generator page's.
    const QRect area = within("gbBatLeft", nullptr).united(within("grBatRes", nullptr));
    // At the start size the three panels cover 976 by 534, and all of the growth goes into that
    // area.
    QCOMPARE(area.size(), QSize(976, 534) + growth);
    // The duel page's area starts where the generator page's spMain starts.
    QCOMPARE(area.topLeft(), c_->tsGen->findChild<QWidget*>("spMain")->mapTo(c_->tsGen, QPoint(0, 0)));
    const QSize page = area.size();
    // Positions are taken relative to the area's top-left corner, so the expected rectangles start
    // at 0,0.
    const auto geometry = [&](const char* name) { return within(name, nullptr).translated(-area.topLeft()); };
    // Both character panels keep 350 and the full height; the result panel
    // takes the rest.
    QCOMPARE(geometry("gbBatLeft"), QRect(0, 0, 350, page.height()));
    QCOMPARE(geometry("gbBatRiht"), QRect(350, 0, 350, page.height()));
    QCOMPARE(geometry("grBatRes"), QRect(700, 0, page.width() - 700, page.height()));
    // The right panel's object name is not "gbBat" + side, so it is picked by comparison. The
    // other names are built from the side.
    for (const char* side : {"Left", "Right"}) {
      const QByteArray panel = side == QByteArrayView("Left") ? "gbBatLeft" : "gbBatRiht";
      const QByteArray options = QByteArray("gbBatOpt") + side;
      // The grid takes the extra height, the options box keeps 150.
      QCOMPARE(within(QByteArray("grBat") + side, panel), QRect(2, 16, 346, page.height() - 168));
      // The box spans page.height() - 152 to page.height() - 2, leaving a 2-pixel margin at the
      // bottom like the sides.
      QCOMPARE(within(options, panel), QRect(2, page.height() - 152, 346, 150));
      QCOMPARE(within(QByteArray("cgBatOpt") + side, options), QRect(2, 16, 150, 132));
      QCOMPARE(within(QByteArray("lbBatOpt") + side + "1", options).topLeft(), QPoint(155, 40));
      QCOMPARE(within(QByteArray("lbBatOpt") + side + "2", options).topLeft(), QPoint(155, 67));
      QCOMPARE(within(QByteArray("seBatOptBonus") + side, options), QRect(290, 40, 50, 21));
      QCOMPARE(within(QByteArray("seBatOptAmount") + side, options), QRect(290, 63, 50, 21));
    }
    // At the start size this is 976 - 700 = 276, the width checked further down.
    const int resultWidth = page.width() - 700;
    QCOMPARE(within("mmBatRes", "grBatRes"), QRect(2, 16, resultWidth - 4, page.height() - 168));
    // The frame is 4 narrower than the panel: 2 on each side, as for the grids.
    QCOMPARE(within("gbBatCon", "grBatRes"), QRect(2, page.height() - 152, resultWidth - 4, 150));
    // The buttons keep a margin of 5 on both sides as the frame widens.
    QCOMPARE(within("btBatRes", "gbBatCon"), QRect(5, 10, resultWidth - 14, 25));
    QCOMPARE(within("btPersPrint", "gbBatCon"), QRect(5, 41, resultWidth - 14, 25));
    // QSize(0, 0).isEmpty() is true, so this runs only for the start-size row.
    if (growth.isEmpty()) {
      // The sizes the layout gives for the start size.
      QCOMPARE(c_->grBatLeft->size(), QSize(346, 366));
      QCOMPARE(c_->grBatRight->size(), QSize(346, 366));
      QCOMPARE(within("grBatRes", nullptr).width(), 276);
      QCOMPARE(c_->btBatRes->width(), 262);
      QCOMPARE(c_->btPersPrint->width(), 262);
    }
  }

  // The same checks are made on both list grids.
  void listGridsShowTheRosterColumns_data() {
    QTest::addColumn<QString>("grid");
    QTest::newRow("left") << "grBatLeft";
    QTest::newRow("right") << "grBatRight";
  }
  void listGridsShowTheRosterColumns() {
    QFETCH(QString, grid);
    ShowPage(*c_, c_->tsBat);
    auto* view = c_->tsBat->findChild<PersGrid*>(grid);
    QVERIFY(view != nullptr);
    // The duel grids show DuelListModel snapshots, not the roster's live model.
    QVERIFY(qobject_cast<DuelListModel*>(view->RowsModel()) != nullptr);
    struct Expected {
      const char* caption;
      const char* field;
      int width;
      bool shown;
    };
    // All 11 columns are present, and only the first four are shown. Widths are checked only for
    // shown columns, since a hidden section's size is not what the user sees.
    const Expected columns[] = {
        {"Игрок", "Login", 100, true}, {"Персонаж", "Name", 100, true}, {"БЭ", "E", 50, true},
        {"РЭ", "RE", 64, true},        {"Стоим.", "C", 50, false},      {"Сила", "S", 50, false},
        {"Ловк.", "L", 50, false},     {"Кросота", "K", 50, false},     {"Фехт.", "M", 50, false},
        {"РБ", "R", 50, false},        {"Бег", "B", 50, false},
    };
    QHeaderView* header = view->horizontalHeader();
    QCOMPARE(view->model()->columnCount(), int(std::size(columns)));
    for (int column = 0; column < int(std::size(columns)); ++column) {
      const Expected& expected = columns[column];
      QCOMPARE(view->model()->headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(expected.caption));
      // Checks the field each column reads, through its name, not just the caption above it.
      QCOMPARE(std::string(tolvaro::PersFieldName(
                   static_cast<tolvaro::PersField>(view->RowsModel()->Columns()[std::size_t(column)].field))),
               std::string(expected.field));
      QCOMPARE(view->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
               Qt::Alignment(Qt::AlignCenter));
      QCOMPARE(view->isColumnHidden(column), !expected.shown);
      if (expected.shown) {
        QCOMPARE(header->sectionSize(column), expected.width);
      }
    }
    // The four shown columns fit beside the indicator column.
    QVERIFY(!view->verticalHeader()->isHidden());
    // The indicator column is visible but narrow, under 20 pixels.
    QVERIFY(view->verticalHeader()->width() > 0 && view->verticalHeader()->width() < 20);
    // The shown columns (100 + 100 + 50 + 64 = 314) fit in the viewport next to the indicator, so
    // no horizontal scrolling is needed.
    QVERIFY(header->length() <= view->viewport()->width());
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(view->isSortingEnabled());
  }

  // Runs without visiting the page; c_ already holds these controls when init() returns.
  void optionsStartClearedWithTheirRanges() {
    const QStringList captions{QStringLiteral("Без оружия"), QStringLiteral("Попытка обезоружить"),
                               QStringLiteral("Не убивать"), QStringLiteral("Не калечить")};
    for (CheckGroup* group : {c_->cgBatOptLeft, c_->cgBatOptRight}) {
      QCOMPARE(group->Count(), 4);
      for (int item = 0; item < 4; ++item) {
        QCOMPARE(group->Item(item)->text(), captions[item]);
        QVERIFY(!group->Item(item)->isChecked());
        QVERIFY(!group->Item(item)->isTristate());
      }
    }
    struct Range {
      RangeSpinBox* editor;
      int minimum, maximum, largeStep, start;
    };
    // The bonus spans -100 to 100 with a large step of 10; the opponents span 1 to 4 with a large
    // step of 1. Every editor starts at a valid value and is 50 wide.
    for (const Range& range :
         {Range{c_->seBatOptBonusLeft, -100, 100, 10, 0}, Range{c_->seBatOptBonusRight, -100, 100, 10, 0},
          Range{c_->seBatOptAmountLeft, 1, 4, 1, 1}, Range{c_->seBatOptAmountRight, 1, 4, 1, 1}}) {
      QCOMPARE(range.editor->minimum(), range.minimum);
      QCOMPARE(range.editor->maximum(), range.maximum);
      QCOMPARE(range.editor->singleStep(), 1);
      QCOMPARE(range.editor->LargeStep(), range.largeStep);
      QCOMPARE(range.editor->value(), range.start);
      QCOMPARE(range.editor->width(), 50);
    }
  }

  void tabRunsFromThePageTabsThroughThePage() {
    ShowPage(*c_, c_->tsBat);
    // Focus starts on the tab bar, so the first Tab enters the page at its first stop.
    c_->pcMain->tabBar()->setFocus(Qt::TabFocusReason);
    const QStringList expected{
        "grBatLeft",     "cgBatOptLeft",       "seBatOptBonusLeft",   "seBatOptAmountLeft", "grBatRight",
        "cgBatOptRight", "seBatOptBonusRight", "seBatOptAmountRight", "btBatRes",           "btPersPrint",
        "mmBatRes"};
    // Where the focus is, named by the page's control that holds it.
    const auto focused = [this] {
      // Walks from the focused widget outward and stops at the page or the top level. The
      // innermost ancestor with a known prefix wins, so the memo is named as mmBatRes before its
      // panel grBatRes, which also starts with "gr".
      for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->parentWidget() == nullptr || w == c_->tsBat) break;
        const QString name = w->objectName();
        if (name.startsWith("gr") || name.startsWith("cg") || name.startsWith("se") || name.startsWith("bt") ||
            name.startsWith("mm")) {
          return name;
        }
      }
      return QString();
    };
    QStringList visited;
    // One Tab press for each expected stop. A stop that is skipped or visited twice shifts the
    // list and fails the comparison.
    for (int i = 0; i < expected.size(); ++i) {
      tolvaro::testing::KeyIntoFocus(Qt::Key_Tab);
      visited << focused();
    }
    QCOMPARE(visited, expected);

    // A check group is one stop: the arrow keys move within it, and Tab
    // leaves from whichever item holds the focus.
    c_->cgBatOptLeft->Item(0)->setFocus(Qt::TabFocusReason);
    tolvaro::testing::KeyIntoFocus(Qt::Key_Down);
    tolvaro::testing::KeyIntoFocus(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), c_->cgBatOptLeft->Item(2));
    tolvaro::testing::KeyIntoFocus(Qt::Key_Space);
    QVERIFY(c_->cgBatOptLeft->IsChecked(2));
    tolvaro::testing::KeyIntoFocus(Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("seBatOptBonusLeft"));
    tolvaro::testing::KeyIntoFocus(Qt::Key_Backtab);
    // Backtab returns to the item that last held the focus, item 2, not to the group's first item.
    QCOMPARE(QApplication::focusWidget(), c_->cgBatOptLeft->Item(2));
    tolvaro::testing::KeyIntoFocus(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("grBatLeft"));
  }

  // Word wrap at the widget width with no scroll bars. The memo stays editable, so the user may
  // type into it.
  void memoWrapsWithoutScrollBarsAndTakesEnter() {
    ShowPage(*c_, c_->tsBat);
    ResultMemo* memo = c_->mmBatRes;
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!memo->isReadOnly());
    TypeIntoMemo(memo, QStringLiteral("первая"));
    QTest::keyClick(memo, Qt::Key_Return);
    TypeText(memo, QStringLiteral("вторая"));
    // The Return is stored as CR LF, and the text is read back in Windows-1251.
    QCOMPARE(Bytes(MemoBytes(memo)), Bytes(Cp1251("первая\r\nвторая")));
    QVERIFY(memo->hasFocus());
  }

  // ---- the refill ----------------------------------------------------------

  void enteringRightAfterStartLeavesTheListsUnfilled_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("bareHanded");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("memoAfter");
    const QByteArray typed = Bytes(Cp1251("своё"));
    QTest::newRow("sheet") << "btPersPrint" << false << "mdBat1: Field 'Login' not found." << QByteArray();
    QTest::newRow("duel") << "btBatRes" << false << "mdBat1: Field 'E' not found." << typed;
    QTest::newRow("duel bare-handed") << "btBatRes" << true << "mdBat1: Field 'RE' not found." << typed;
  }
  void enteringRightAfterStartLeavesTheListsUnfilled() {
    QFETCH(QString, button);
    QFETCH(bool, bareHanded);
    QFETCH(QString, message);
    QFETCH(QByteArray, memoAfter);
    ShowPage(*c_, c_->tsBat);
    QCOMPARE(c_->pcMain->currentWidget(), c_->tsBat);
    // Before any refill, both lists are closed and have no fields at all.
    for (const tolvaro::PersTable* list : {&tool_->session.Bat(tolvaro::DuelList::First), &tool_->session.Bat(tolvaro::DuelList::Second)}) {
      QVERIFY(!list->IsOpen());
      QVERIFY(list->FieldIndex("Login") < 0);
    }
    QCOMPARE(c_->grBatLeft->model()->rowCount(), 0);
    TypeIntoMemo(c_->mmBatRes, QStringLiteral("своё"));
    // Ticking "Без оружия" on the left changes which missing field the duel reports first.
    SetOption(c_->cgBatOptLeft, kNoWeaponOption, bareHanded);

    const ShownBox seen = PressFailing(c_->tsBat->findChild<QPushButton*>(button));
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.icon, int(QMessageBox::Critical));
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), memoAfter);
    // The failed press did not fill the list.
    QVERIFY(tool_->session.Bat(tolvaro::DuelList::First).FieldIndex("Login") < 0);
  }

  void threeCharactersFillBothListsInRosterOrder() {
    AddCharacters({{.name = "Первый"}, {.name = "Второй"}, {.name = "Третий"}});
    // Each new character stands before the current one.
    const QStringList rosterOrder{QStringLiteral("Третий"), QStringLiteral("Второй"), QStringLiteral("Первый")};
    // Record 0 is "Третий", the newest, so the roster's current character is not the last one when
    // the page is visited.
    tool_->session.ChooseCharacter(tool_->session.Pers().Record(0)[tolvaro::kRecId].number);  // not the last one before the visit
    QCOMPARE(CurrentName(c_->grGen), rosterOrder.first());

    ShowPage(*c_, c_->tsBat);
    // Each list is a copy in roster order, and the current row of each is the last row.
    for (PersGrid* grid : {c_->grBatLeft, c_->grBatRight}) {
      QCOMPARE(ShownNames(grid), rosterOrder);
      QCOMPARE(CurrentName(grid), rosterOrder.last());
    }
    // Row 2 is the last of three, the same row the grids show as current.
    for (const tolvaro::PersTable* list : {&tool_->session.Bat(tolvaro::DuelList::First), &tool_->session.Bat(tolvaro::DuelList::Second)}) {
      QCOMPARE(list->RecordCount(), 3u);
      QCOMPARE(list->CurrentRow(), std::optional<std::size_t>(2));
    }
    // At once the last character fights itself.
    Press(c_->btBatRes);
    QVERIFY(MemoBytes(c_->mmBatRes).find(Cp1251("Первый не получил ранений")) != std::string::npos);

    // The copy walked the roster to its end.
    ShowPage(*c_, c_->tsGen);
    // Making the copies moved the roster's own current row to its end, and it stays there after
    // leaving the page.
    QCOMPARE(tool_->session.Pers().CurrentRow(), std::optional<std::size_t>(2));
    QCOMPARE(CurrentName(c_->grGen), rosterOrder.last());
  }

  void aChoiceTouchesOnlyItsListAndIsLostOnTheNextVisit() {
    AddCharacters({{.name = "Первый"}, {.name = "Второй"}, {.name = "Третий"}});
    ShowPage(*c_, c_->tsBat);
    ChooseRow(c_->grBatLeft, QStringLiteral("Третий"));
    // A choice in the left grid moves only the First list. The other list and the roster stay on
    // "Первый", where the copy left them.
    QCOMPARE(tolvaro::testing::FieldText(tool_->session.Bat(tolvaro::DuelList::First), "Name"), Cp1251("Третий"));
    QCOMPARE(tolvaro::testing::FieldText(tool_->session.Bat(tolvaro::DuelList::Second), "Name"), Cp1251("Первый"));
    QCOMPARE(tolvaro::testing::FieldText(tool_->session.Pers(), "Name"), Cp1251("Первый"));
    ChooseRow(c_->grBatRight, QStringLiteral("Второй"));
    QCOMPARE(tolvaro::testing::FieldText(tool_->session.Bat(tolvaro::DuelList::First), "Name"), Cp1251("Третий"));
    QCOMPARE(tolvaro::testing::FieldText(tool_->session.Bat(tolvaro::DuelList::Second), "Name"), Cp1251("Второй"));

    // Leaving the page and coming back refills both lists, and each current row returns to the
    // last row.
    ShowPage(*c_, c_->tsGen);
    ShowPage(*c_, c_->tsBat);
    QCOMPARE(CurrentName(c_->grBatLeft), QStringLiteral("Первый"));
    QCOMPARE(CurrentName(c_->grBatRight), QStringLiteral("Первый"));
  }

  void aCharacterAddedLaterComesWithTheNextVisit() {
    AddCharacters({{.name = "Первый"}});
    ShowPage(*c_, c_->tsBat);
    ShowPage(*c_, c_->tsGen);
    // Added while another page is shown. The lists are not touched until the duel page is visited
    // again.
    AddCharacters({{.name = "Новенький"}});
    QCOMPARE(ShownNames(c_->grBatLeft), QStringList{QStringLiteral("Первый")});
    QCOMPARE(tool_->session.Bat(tolvaro::DuelList::Second).RecordCount(), 1u);
    // The keyboard changes the page as well as a click.
    c_->pcMain->tabBar()->setFocus(Qt::TabFocusReason);
    // The arrow key moves the tab bar from the generator page to the duel page, which triggers the
    // same refill as a click.
    QTest::keyClick(c_->pcMain->tabBar(), Qt::Key_Right);
    QCOMPARE(c_->pcMain->currentWidget(), c_->tsBat);
    // The newest character comes first in roster order.
    const QStringList both{QStringLiteral("Новенький"), QStringLiteral("Первый")};
    QCOMPARE(ShownNames(c_->grBatLeft), both);
    QCOMPARE(ShownNames(c_->grBatRight), both);
  }

  void aPendingRosterEditIsInTheCopy() {
    AddCharacters({{.name = "Первый"}});
    WriteField(tool_->session, "Name", Cp1251("Переименованный"));
    // The name has been written but not yet posted.
    QCOMPARE(tool_->session.Pers().State(), tolvaro::TableState::Edit);
    ShowPage(*c_, c_->tsBat);
    // The visit posts the pending edit before copying, so the lists carry the new name.
    QCOMPARE(tool_->session.Pers().State(), tolvaro::TableState::Browse);
    QCOMPARE(ShownNames(c_->grBatLeft), QStringList{QStringLiteral("Переименованный")});
    QCOMPARE(ShownNames(c_->grBatRight), QStringList{QStringLiteral("Переименованный")});
  }

  // Unlike the lists before any visit, a refill from an empty roster leaves them open, with fields
  // and no records.
  void anEmptiedRosterGivesFilledEmptyLists() {
    AddCharacters({{.name = "Первый"}});
    ShowPage(*c_, c_->tsBat);
    ShowPage(*c_, c_->tsGen);
    Press(c_->btDel);
    ShowPage(*c_, c_->tsBat);
    for (const tolvaro::PersTable* list : {&tool_->session.Bat(tolvaro::DuelList::First), &tool_->session.Bat(tolvaro::DuelList::Second)}) {
      QVERIFY(list->IsOpen());
      QCOMPARE(list->RecordCount(), 0u);
      QVERIFY(list->FieldIndex("Login") >= 0);
    }
    QCOMPARE(c_->grBatLeft->model()->rowCount(), 0);
  }

  // ---- the duel --------------------------------------------------------------

  void workedDuelsAsTheFirstPressesAfterStart_data() {
    QTest::addColumn<bool>("firstPressFails");
    QTest::newRow("two duels") << false;
    QTest::newRow("a failed press, then a duel") << true;
  }
  void workedDuelsAsTheFirstPressesAfterStart() {
    QFETCH(bool, firstPressFails);
    // With the same expected second report in both rows, the failed press has to leave the random
    // source where the first worked duel leaves it.
    if (firstPressFails) {
      // The lists are not filled yet: the press fails, and its four draws
      // are used all the same.
      ShowPage(*c_, c_->tsBat);
      TypeIntoMemo(c_->mmBatRes, QStringLiteral("прежнее"));
      const ShownBox seen = PressFailing(c_->btBatRes);
      QCOMPARE(seen.text, QStringLiteral("mdBat1: Field 'E' not found."));
      QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), Bytes(Cp1251("прежнее")));
      ShowPage(*c_, c_->tsGen);
      // The characters are added only after the failed press, so the duel that follows is the
      // first one with filled lists.
      AddCharacters({kMercenary, kGuard});
    } else {
      AddCharacters({kMercenary, kGuard});
      ShowPage(*c_, c_->tsBat);
      ChooseRow(c_->grBatLeft, QStringLiteral("Страж"));
      ChooseRow(c_->grBatRight, QStringLiteral("Наёмник"));
      // The setup described for kFirstDuelReport: the left side has no options, bonus 0 and two
      // opponents; the right side has "Не убивать", bonus 100 and one opponent.
      SetSide(c_->cgBatOptLeft, c_->seBatOptBonusLeft, c_->seBatOptAmountLeft, {}, 0, 2);
      SetSide(c_->cgBatOptRight, c_->seBatOptBonusRight, c_->seBatOptAmountRight, {kNoKillOption}, 100, 1);
      Press(c_->btBatRes);
      QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), Bytes(kFirstDuelReport));
      ShowPage(*c_, c_->tsGen);
    }

    // "Страж" trains up to E 1000 on the generator page.
    ChooseRow(c_->grGen, QStringLiteral("Страж"));
    // These two values bring "Страж" to an E of exactly 1000, which the next line checks.
    WriteField(tool_->session, "M", 380);
    WriteField(tool_->session, "R", 990);
    QCOMPARE(tolvaro::testing::FieldText(tool_->session.Pers(), "E"), "1000");
    ShowPage(*c_, c_->tsBat);
    ChooseRow(c_->grBatLeft, QStringLiteral("Страж"));
    ChooseRow(c_->grBatRight, QStringLiteral("Наёмник"));
    // The setup described for kSecondDuelReport: the left side has "Попытка обезоружить", bonus
    // 100 and one opponent; the right side has "Без оружия", bonus 0 and one opponent.
    SetSide(c_->cgBatOptLeft, c_->seBatOptBonusLeft, c_->seBatOptAmountLeft, {kDisarmOption}, 100, 1);
    SetSide(c_->cgBatOptRight, c_->seBatOptBonusRight, c_->seBatOptAmountRight, {kNoWeaponOption}, 0, 1);
    Press(c_->btBatRes);
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), Bytes(kSecondDuelReport));
  }

  void bothValuesZeroFailsAndKeepsTheReport() {
    AddCharacters({kGuard});
    ShowPage(*c_, c_->tsBat);
    // A first press that succeeds, so the memo holds a report for the failing press to leave
    // alone.
    Press(c_->btBatRes);
    const std::string report = MemoBytes(c_->mmBatRes);
    QVERIFY(!report.empty());
    // Both bonuses typed as -250: each becomes -100, which leaves nothing of
    // either value.
    TypeEntry(c_->seBatOptBonusLeft, QStringLiteral("-250"));
    TypeEntry(c_->seBatOptBonusRight, QStringLiteral("-250"));
    const ShownBox seen = PressFailing(c_->btBatRes);
    // The failure is shown in the failure box, and the memo still holds the earlier report.
    QCOMPARE(seen.text, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(MemoBytes(c_->mmBatRes), report);
    // The press read the typed -250 as the bound -100 before the duel failed.
    QCOMPARE(c_->seBatOptBonusRight->value(), -100);
  }

  void aBonusBeyondTheRangeIsReadAsItsBound() {
    // "Наёмник" against itself, the right side with a bonus of 100: a chance
    // of 66.67 and, against the first press's attack draw of 20, a heavy
    // wound; 150 taken as it was typed would make it fatal.
    AddCharacters({kMercenary, kGuard});
    ShowPage(*c_, c_->tsBat);
    // The entry is finished by the press itself; no Return or Tab is typed.
    TypeEntry(c_->seBatOptBonusRight, QStringLiteral("150"));
    Press(c_->btBatRes);
    // The editor now shows the bound it read.
    QCOMPARE(c_->seBatOptBonusRight->value(), 100);
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), Bytes(CrLfLines({
                                                 "====================",
                                                 "Наёмник не получил ранений",
                                                 "====================",
                                                 "Наёмник получил ранение",
                                                 "Место попадания: голова",
                                                 "Тяжесть ранения: тяжелое",
                                                 "====================",
                                             })));
  }

  // ---- the sheet -----------------------------------------------------------

  void sheetOfTheLeftListsCharacter_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("sheet");
    QTest::newRow("one line") << QStringLiteral("Наёмница с севера.")
                              << Bytes(kElsaSheetHead + CrLfLines({"Наёмница с севера.", "[/more][/priv]"}));
    QTest::newRow("two lines") << QStringLiteral("Наёмница\r\nс севера.")
                               << Bytes(kElsaSheetHead + CrLfLines({"Наёмница", "с севера.", "[/more][/priv]"}));
    QTest::newRow("ends with a break") << QStringLiteral("Наёмница\r\n")
                                       << Bytes(kElsaSheetHead + CrLfLines({"Наёмница", "", "[/more][/priv]"}));
  }
  void sheetOfTheLeftListsCharacter() {
    QFETCH(QString, description);
    QFETCH(QByteArray, sheet);
    // descriptionText lives until the end of the test, so the bytes that constData() points to
    // stay valid while the character is added.
    Character elsa = kElsa;
    const QByteArray descriptionText = description.toUtf8();
    elsa.description = descriptionText.constData();
    AddCharacters({elsa, kGuard});
    ShowPage(*c_, c_->tsBat);
    ChooseRow(c_->grBatLeft, QStringLiteral("Эльза"));
    // After the refill, both lists stand on the last row, "Эльза".
    QCOMPARE(CurrentName(c_->grBatRight), QStringLiteral("Эльза"));
    // Moving the right list elsewhere shows that the sheet follows only the left list.
    ChooseRow(c_->grBatRight, QStringLiteral("Страж"));  // never the right one
    // Typed text that the press replaces in full.
    TypeIntoMemo(c_->mmBatRes, QStringLiteral("своё"));
    Press(c_->btPersPrint);
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), sheet);
  }

  void sheetOfAnEmptyListHasEmptyValues() {
    AddCharacters({kGuard});
    // Deletes the only character, so the refill gives open but empty lists.
    Press(c_->btDel);
    ShowPage(*c_, c_->tsBat);
    Press(c_->btPersPrint);
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), Bytes(kEmptySheet));
  }

  // ---- the spin editors ------------------------------------------------------

  void spinEditorsCorrectAFinishedEntry_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<int>("value");
    QTest::newRow("bonus above the range") << "seBatOptBonusLeft" << 0 << "150"
                                           << "enter" << 100;
    QTest::newRow("bonus below the range") << "seBatOptBonusRight" << 0 << "-250"
                                           << "tab" << -100;
    QTest::newRow("bonus emptied") << "seBatOptBonusLeft" << 30 << ""
                                   << "hover btBatRes" << 0;
    QTest::newRow("bonus a lone sign") << "seBatOptBonusRight" << 30 << "-"
                                       << "hover btPersPrint" << 0;
    QTest::newRow("bonus within") << "seBatOptBonusLeft" << 0 << "-55"
                                  << "click memo" << -55;
    QTest::newRow("bonus with a plus") << "seBatOptBonusLeft" << 0 << "+7"
                                       << "enter" << 7;
    QTest::newRow("bonus far beyond") << "seBatOptBonusLeft" << 0 << "99999999999999999999"
                                      << "enter" << 100;
    QTest::newRow("bonus letters refused") << "seBatOptBonusLeft" << 0 << "1x2"
                                           << "enter" << 12;
    QTest::newRow("opponents emptied") << "seBatOptAmountLeft" << 3 << ""
                                       << "hover btBatRes" << 1;
    QTest::newRow("opponents above") << "seBatOptAmountRight" << 1 << "5"
                                     << "enter" << 4;
    QTest::newRow("opponents far above") << "seBatOptAmountLeft" << 1 << "669"
                                         << "hover btBatRes" << 4;
    QTest::newRow("opponents a lone sign") << "seBatOptAmountRight" << 4 << "-"
                                           << "tab" << 1;
    QTest::newRow("opponents zero") << "seBatOptAmountRight" << 2 << "0"
                                    << "tab" << 1;
    QTest::newRow("opponents below") << "seBatOptAmountLeft" << 2 << "-3"
                                     << "hover btPersPrint" << 1;
  }
  void spinEditorsCorrectAFinishedEntry() {
    QFETCH(QString, editor);
    QFETCH(int, before);
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(int, value);
    ShowPage(*c_, c_->tsBat);
    auto* spin = c_->tsBat->findChild<RangeSpinBox*>(editor);
    // The starting value, so that a finished empty entry can be told apart from one left alone.
    spin->setValue(before);
    TypeEntry(spin, typed);
    // A typed entry does not change the value until it is finished.
    QCOMPARE(spin->value(), before);  // not yet finished
    // Gives the memo the focus once before filling it with known text. The hover rows then check
    // that text to confirm that no button was pressed.
    TypeIntoMemo(c_->mmBatRes, QString());
    c_->mmBatRes->setPlainText(QStringLiteral("как было"));
    // The finishing step starts from the editor, as after typing.
    spin->setFocus(Qt::MouseFocusReason);
    if (finish == "enter") {
      QTest::keyClick(spin, Qt::Key_Return);
    } else if (finish == "tab") {
      QTest::keyClick(spin, Qt::Key_Tab);
      QVERIFY(!spin->hasFocus());
    } else if (finish == "click memo") {
      QTest::mouseClick(c_->mmBatRes->viewport(), Qt::LeftButton);
    } else {
      // The hover rule: the button takes the focus and is not pressed.
      auto* button = c_->tsBat->findChild<QPushButton*>(finish.section(' ', 1));
      Hover(button);
      // QTRY_VERIFY waits through the event loop until the hovered button has taken the focus.
      QTRY_VERIFY(button->hasFocus());
      QCOMPARE(c_->mmBatRes->toPlainText(), QStringLiteral("как было"));
    }
    QCOMPARE(spin->value(), value);
    // The shown text is also corrected, not only the value.
    QCOMPARE(spin->text(), QString::number(value));
  }

  // Page keys step by the large step: 0 becomes 20 after two presses. From -85, PageDown gives -95
  // and then stops at -100. The opponents' large step is 1, so two PageUps from 1 give 3. Extra
  // presses at either bound change nothing.
  void spinEditorsStepWithinTheirRange_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("value");
    QTest::newRow("bonus up") << "seBatOptBonusLeft" << 0 << int(Qt::Key_Up) << 3 << 3;
    QTest::newRow("bonus page up") << "seBatOptBonusLeft" << 0 << int(Qt::Key_PageUp) << 2 << 20;
    QTest::newRow("bonus page down stops") << "seBatOptBonusRight" << -85 << int(Qt::Key_PageDown) << 3 << -100;
    QTest::newRow("opponents page up") << "seBatOptAmountLeft" << 1 << int(Qt::Key_PageUp) << 2 << 3;
    QTest::newRow("opponents up stops") << "seBatOptAmountRight" << 3 << int(Qt::Key_Up) << 4 << 4;
    QTest::newRow("opponents down stops") << "seBatOptAmountRight" << 2 << int(Qt::Key_Down) << 4 << 1;
  }
  void spinEditorsStepWithinTheirRange() {
    QFETCH(QString, editor);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, value);
    ShowPage(*c_, c_->tsBat);
    auto* spin = c_->tsBat->findChild<RangeSpinBox*>(editor);
    spin->setValue(start);
    // The keys go to the focused editor, not through the event loop.
    spin->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < presses; ++i) QTest::keyClick(spin, Qt::Key(key));
    QCOMPARE(spin->value(), value);
  }

  // ---- the memo --------------------------------------------------------------

  void eitherButtonReplacesTheUsersText_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("duel") << "btBatRes" << Bytes(kFirstDuelReport);
    QTest::newRow("sheet") << "btPersPrint"
                           << Bytes(kElsaSheetHead + CrLfLines({"Наёмница с севера.", "[/more][/priv]"}));
  }
  void eitherButtonReplacesTheUsersText() {
    QFETCH(QString, button);
    QFETCH(QByteArray, text);
    AddCharacters({kElsa, kMercenary, kGuard});
    ShowPage(*c_, c_->tsBat);
    ChooseRow(c_->grBatLeft, QStringLiteral("Страж"));
    ChooseRow(c_->grBatRight, QStringLiteral("Наёмник"));
    SetSide(c_->cgBatOptLeft, c_->seBatOptBonusLeft, c_->seBatOptAmountLeft, {}, 0, 2);
    SetSide(c_->cgBatOptRight, c_->seBatOptBonusRight, c_->seBatOptAmountRight, {kNoKillOption}, 100, 1);
    // For the sheet row, the left list is moved to "Эльза" so that the sheet matches the expected
    // text.
    if (button == "btPersPrint") ChooseRow(c_->grBatLeft, QStringLiteral("Эльза"));
    TypeIntoMemo(c_->mmBatRes, QStringLiteral("мой текст"));
    QTest::keyClick(c_->mmBatRes, Qt::Key_Return);
    TypeText(c_->mmBatRes, QStringLiteral("ещё"));
    // Between presses the user's text stays, page changes and refills
    // included.
    ShowPage(*c_, c_->tsGen);
    ShowPage(*c_, c_->tsBat);
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), Bytes(Cp1251("мой текст\r\nещё")));
    // The choices are made again after the refill, since the revisit lost them.
    if (button == "btPersPrint") ChooseRow(c_->grBatLeft, QStringLiteral("Эльза"));
    if (button == "btBatRes") {
      ChooseRow(c_->grBatLeft, QStringLiteral("Страж"));
      ChooseRow(c_->grBatRight, QStringLiteral("Наёмник"));
    }
    Press(c_->tsBat->findChild<QPushButton*>(button));
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), text);
  }

  void copiedTextHasCrLfLineEnds() {
    AddCharacters({{.name = "Ночной\u00a0Страж"}});
    ShowPage(*c_, c_->tsBat);
    Press(c_->btBatRes);
    const std::string report = MemoBytes(c_->mmBatRes);
    // A no-break space in a name comes back as the same byte.
    QVERIFY(report.find(Cp1251("Ночной\u00a0Страж не получил ранений\r\n")) != std::string::npos);
    c_->mmBatRes->selectAll();
    c_->mmBatRes->copy();
    // The clipboard text converted back to Windows-1251 equals the memo's bytes, so the copied
    // line ends are CR LF.
    QCOMPARE(Bytes(ToCp1251(QApplication::clipboard()->text())), Bytes(report));
    // Two lines from the middle.
    QTextCursor cursor(c_->mmBatRes->document()->findBlockByNumber(1));
    // Starting at the beginning of block 1 and moving two blocks forward selects block 1 and block
    // 2, each with its line end.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2);
    c_->mmBatRes->setTextCursor(cursor);
    c_->mmBatRes->copy();
    QCOMPARE(Bytes(ToCp1251(QApplication::clipboard()->text())),
             Bytes(Cp1251("Ночной\u00a0Страж не получил ранений\r\n====================\r\n")));
  }
  // The sheet comes out of the memo byte for byte, apart from what the user
  // typed into it (here a character at each end), by Text() and by a copy.
  void memoGivesTheTextBackByteForByte() {
    // Every byte value from 1 to 255 except CR and LF; zero is left out.
    std::string everyByte;
    for (int byte = 1; byte <= 0xFF; ++byte) {
      if (byte != '\r' && byte != '\n') everyByte += char(byte);
    }
    Press(c_->btNew);
    WriteField(tool_->session, "Login", Cp1251("Ночной\u00a0Страж"));
    // A 50-byte slice of everyByte as the name.
    WriteField(tool_->session, "Name", everyByte.substr(0xC0 - 3, 50));
    // The description holds every byte on one line, then a CR LF and a second line with a no-break
    // space.
    WriteField(tool_->session, "D", everyByte + "\r\n" + Cp1251("и\u00a0ещё"));
    ShowPage(*c_, c_->tsBat);
    Press(c_->btPersPrint);
    // The expected sheet is built by the library from the left list itself, so the comparison
    // checks only that the memo gives back what it was given.
    const std::string sheet = tolvaro::MemoText(tolvaro::PersSheetLines(tool_->session.Bat(tolvaro::DuelList::First)));
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), Bytes(sheet));
    c_->mmBatRes->setFocus(Qt::MouseFocusReason);
    // Ctrl+Home and Ctrl+End go to the very start and the very end of the document.
    QTest::keyClick(c_->mmBatRes, Qt::Key_Home, Qt::ControlModifier);
    TypeText(c_->mmBatRes, QStringLiteral("<"));
    QTest::keyClick(c_->mmBatRes, Qt::Key_End, Qt::ControlModifier);
    TypeText(c_->mmBatRes, QStringLiteral(">"));
    // The two typed characters stand at either end, and everything between them is left as it was.
    QCOMPARE(Bytes(MemoBytes(c_->mmBatRes)), Bytes("<" + sheet + ">"));
    c_->mmBatRes->selectAll();
    c_->mmBatRes->copy();
    // A copy of the whole memo gives the same bytes as reading it directly.
    QCOMPARE(Bytes(ToCp1251(QApplication::clipboard()->text())), Bytes("<" + sheet + ">"));
  }
};

TOLVARO_UI_TEST_MAIN(DuelPageTest)

#include "duel_page_test.moc"

