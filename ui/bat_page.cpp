/*
 * Builds the controls of the main window's battle page into window.batPage, inside the existing
 * page widget tsBat. Two side panels stand left of a result panel; each side is a PersGrid over
 * one of the window's tables above a fixed-height options box. The result panel holds a memo above
 * two command buttons. Layouts place everything except the options box's content, which sits at
 * fixed points. Clicks go to TfMain's slots, and the Tab order runs from the main tab bar through
 * both sides, the buttons and the memo.
 */
#include "ui/bat_page.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "ui/check_group.h"
#include "ui/range_spin_box.h"
#include "ui/mouse_enter_focus.h"
#include "ui/page_area.h"
#include "ui/panel_box.h"
#include "ui/pers_grid.h"
#include "ui/result_memo.h"
#include "ui/ufMain.h"

namespace {

// Each side panel's fixed width; added with stretch 0, the sides keep it while the result panel
// takes the rest.
constexpr int kSideWidth = 350;
// The options box's fixed height; the check group's height is this less the top and bottom
// captioned margins.
constexpr int kOptionsHeight = 150;
constexpr int kCheckGroupWidth = 150;
// Fixed places in the options box's own coordinates: the editors start at x 290 and, 50 wide, end
// at x 340, inside the 350-wide side.
constexpr QPoint kBonusLabelAt(155, 40);
constexpr QPoint kAmountLabelAt(155, 67);
constexpr QRect kBonusEditorRect(290, 40, 50, 21);
constexpr QRect kAmountEditorRect(290, 63, 50, 21);
// The bonus runs from -100 to 100, by 1 or by 10 per large step; the opponents run from 1 to 4.
constexpr int kBonusLimit = 100;
constexpr int kBonusLargeStep = 10;
constexpr int kMaxOpponents = 4;
constexpr int kOpponentsLargeStep = 1;
constexpr int kCommandHeight = 150;
constexpr QMargins kCommandMargins(5, 10, 5, 0);
constexpr int kButtonHeight = 25;
// With the top margin 10 and the button height 25, this gap gives 10 + 25 + 6.
constexpr int kButtonGap = 6;  // the second button stands at y = 41

// Both lists show the roster's columns; only the beauty column's caption is
// spelt differently here, and only the first four are shown.
std::vector<GridColumn> ListColumns() {
  return {
      {QStringLiteral("Игрок"), "Login", 100},
      {QStringLiteral("Персонаж"), "Name", 100},
      {QStringLiteral("БЭ"), "E", 50},
      {QStringLiteral("РЭ"), "RE", -1},
      {QStringLiteral("Стоим."), "C", 50, false},
      {QStringLiteral("Сила"), "S", 50, false},
      {QStringLiteral("Ловк."), "L", 50, false},
      {QStringLiteral("Кросота"), "K", 50, false},
      {QStringLiteral("Фехт."), "M", 50, false},
      {QStringLiteral("РБ"), "R", 50, false},
      {QStringLiteral("Бег"), "B", 50, false},
  };
}

QStringList OptionCaptions() {
  return {QStringLiteral("Без оружия"), QStringLiteral("Попытка обезоружить"), QStringLiteral("Не убивать"),
          QStringLiteral("Не калечить")};
}

// The objectNames of one side's controls, in BatSidePanel's order.
struct SideNames {
  const char* gbBat;
  const char* grBat;
  const char* gbBatOpt;
  const char* cgBatOpt;
  const char* lbBatOpt1;
  const char* seBatOptBonus;
  const char* lbBatOpt2;
  const char* seBatOptAmount;
};

// One set per side, so the two sides' controls never share an objectName.
constexpr SideNames kLeftNames{"gbBatLeft",     "grBatLeft",         "gbBatOptLeft",  "cgBatOptLeft",
                               "lbBatOptLeft1", "seBatOptBonusLeft", "lbBatOptLeft2", "seBatOptAmountLeft"};
constexpr SideNames kRightNames{"gbBatRiht",      "grBatRight",         "gbBatOptRight",  "cgBatOptRight",
                                "lbBatOptRight1", "seBatOptBonusRight", "lbBatOptRight2", "seBatOptAmountRight"};

PanelBox* NewPanel(const char* name, const QString& caption, QMargins margins, QWidget* parent) {
  auto* box = new PanelBox(caption, margins, parent);
  box->setObjectName(name);
  return box;
}

QLabel* NewLabel(const char* name, const QString& caption, QPoint at, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setAccessibleName(caption);
  // Sized to its caption before the move, since no layout sizes a label placed at a fixed point.
  label->adjustSize();
  label->move(at);
  return label;
}

// A spin editor at a fixed rectangle, named for accessibility after its label, which is made its
// buddy; the label's text must already be set.
RangeSpinBox* NewSpinEditor(const char* name, int minimum, int maximum, int largeStep, QRect rect, QLabel* label,
                            QWidget* parent) {
  auto* editor = new RangeSpinBox(parent);
  editor->setRange(minimum, maximum);
  editor->setSingleStep(1);
  editor->SetLargeStep(largeStep);
  // An emptied entry becomes 0 brought into the range.
  editor->SetEmptyEntry(RangeSpinBox::EmptyEntry::Zero);
  // The value follows an entry only once it is finished.
  editor->setKeyboardTracking(false);
  // Starts at 0 pulled into the range: 0 for the bonus (-100 to 100), 1 for the opponents (1 to
  // 4).
  editor->setValue(std::clamp(0, minimum, maximum));
  editor->setObjectName(name);
  editor->setAccessibleName(label->text());
  editor->setGeometry(rect);
  label->setBuddy(editor);
  return editor;
}

QPushButton* NewButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAccessibleName(caption);
  button->setFixedHeight(kButtonHeight);
  // With autoDefault off, Enter or Return on the focused button does not click it.
  button->setAutoDefault(false);
  FollowHoverRule(button);
  return button;
}

// Builds one side under parent and returns pointers to its widgets; list is the table the side's
// grid shows.
BatSidePanel BuildSide(tolvaro::PersTable& list, const SideNames& names, const QString& caption, QWidget* parent) {
  BatSidePanel side;
  side.gbBat = NewPanel(names.gbBat, caption, PanelBox::kCaptionedMargins, parent);
  side.gbBat->setFixedWidth(kSideWidth);
  auto* layout = new QVBoxLayout(side.gbBat);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Stretch 1 gives the grid all the height the 150-high options box leaves.
  side.grBat = new PersGrid(list, ListColumns(), side.gbBat);
  side.grBat->setObjectName(names.grBat);
  side.grBat->setAccessibleName(side.gbBat->accessibleName());
  layout->addWidget(side.grBat, 1);

  side.gbBatOpt = NewPanel(names.gbBatOpt, QStringLiteral(" Опции "), PanelBox::kCaptionedMargins, side.gbBat);
  side.gbBatOpt->setFixedHeight(kOptionsHeight);
  layout->addWidget(side.gbBatOpt, 0);

  // The options box keeps its height, so its content has fixed places.
  const QMargins inner = PanelBox::kCaptionedMargins;
  side.cgBatOpt = new CheckGroup(OptionCaptions(), side.gbBatOpt);
  side.cgBatOpt->setObjectName(names.cgBatOpt);
  side.cgBatOpt->setAccessibleName(side.gbBatOpt->accessibleName());
  // Placed at the box's captioned margins and 150 minus the top and bottom margins high, so it
  // fills the box's inner height.
  side.cgBatOpt->setGeometry(inner.left(), inner.top(), kCheckGroupWidth,
                             kOptionsHeight - inner.top() - inner.bottom());

  side.lbBatOpt1 = NewLabel(names.lbBatOpt1, QStringLiteral("Суммарный бонус, %"), kBonusLabelAt, side.gbBatOpt);
  side.seBatOptBonus = NewSpinEditor(names.seBatOptBonus, -kBonusLimit, kBonusLimit, kBonusLargeStep, kBonusEditorRect,
                                     side.lbBatOpt1, side.gbBatOpt);
  side.lbBatOpt2 = NewLabel(names.lbBatOpt2, QStringLiteral("Количество противников"), kAmountLabelAt, side.gbBatOpt);
  side.seBatOptAmount = NewSpinEditor(names.seBatOptAmount, 1, kMaxOpponents, kOpponentsLargeStep, kAmountEditorRect,
                                      side.lbBatOpt2, side.gbBatOpt);
  return side;
}

// The side's stops in Tab order: its list, its check group, bonus, opponents.
std::vector<QWidget*> TabStops(const BatSidePanel& side) {
  std::vector<QWidget*> stops{side.grBat};
  // Each check box is a stop of its own, so Tab visits every option in turn.
  for (int item = 0; item < side.cgBatOpt->Count(); ++item) stops.push_back(side.cgBatOpt->Item(item));
  stops.push_back(side.seBatOptBonus);
  stops.push_back(side.seBatOptAmount);
  return stops;
}

}  // namespace

// Fills window.batPage; tsBat must exist beforehand, and pcMain's tab bar heads the Tab chain.
void BuildBatPage(TfMain& window) {
  BatPage& page = window.batPage;
  auto* layout = new QHBoxLayout(page.tsBat);
  layout->setContentsMargins(kPageAreaMargins);
  layout->setSpacing(0);

  page.left = BuildSide(window.Bat1(), kLeftNames, QStringLiteral(" 1й персонаж "), page.tsBat);
  page.right = BuildSide(window.Bat2(), kRightNames, QStringLiteral(" 2й персонаж "), page.tsBat);
  layout->addWidget(page.left.gbBat, 0);
  layout->addWidget(page.right.gbBat, 0);

  // Stretch 1: the result panel takes all the width the two 350-wide sides leave.
  page.grBatRes = NewPanel("grBatRes", QStringLiteral(" Результат "), PanelBox::kCaptionedMargins, page.tsBat);
  layout->addWidget(page.grBatRes, 1);
  auto* resultLayout = new QVBoxLayout(page.grBatRes);
  resultLayout->setContentsMargins(0, 0, 0, 0);
  resultLayout->setSpacing(0);
  page.mmBatRes = new ResultMemo(page.grBatRes);
  page.mmBatRes->setObjectName("mmBatRes");
  page.mmBatRes->setAccessibleName(page.grBatRes->accessibleName());
  resultLayout->addWidget(page.mmBatRes, 1);

  // No caption, no margins and a fixed height of 150 under the memo, which takes the remaining
  // height.
  page.gbBatCon = NewPanel("gbBatCon", QString(), QMargins(), page.grBatRes);
  page.gbBatCon->setFixedHeight(kCommandHeight);
  resultLayout->addWidget(page.gbBatCon, 0);
  auto* commandLayout = new QVBoxLayout(page.gbBatCon);
  commandLayout->setContentsMargins(kCommandMargins);
  commandLayout->setSpacing(kButtonGap);
  page.btBatRes = NewButton("btBatRes", QStringLiteral("Результат боя"), page.gbBatCon);
  page.btPersPrint = NewButton("btPersPrint", QStringLiteral("Таблица 1го персонажа"), page.gbBatCon);
  commandLayout->addWidget(page.btBatRes);
  commandLayout->addWidget(page.btPersPrint);
  commandLayout->addStretch(1);

  QObject::connect(page.btBatRes, &QPushButton::clicked, &window, &TfMain::btBatResClick);
  QObject::connect(page.btPersPrint, &QPushButton::clicked, &window, &TfMain::btPersPrintClick);

  // From the page tabs through the left side, the right side, the two
  // buttons and the memo.
  std::vector<QWidget*> order{window.pcMain->tabBar()};
  for (QWidget* stop : TabStops(page.left)) order.push_back(stop);
  for (QWidget* stop : TabStops(page.right)) order.push_back(stop);
  order.insert(order.end(), {page.btBatRes, page.btPersPrint, page.mmBatRes});
  // setTabOrder(a, b) puts b right after a, so chaining neighbours from index 1 makes n stops
  // follow one another in n - 1 calls.
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
