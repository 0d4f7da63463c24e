/*
 * Builds and runs the duel page over the session's two duel lists. Each side panel holds a
 * PersGrid over its own DuelListModel, filled from one list, above an options box; a result panel
 * holds a memo above two command buttons. The constructor makes an empty page that listens for
 * ListsRefilled, Build makes the controls once, and ShowLists refreshes the models only after
 * that. Choosing a record in a grid tells the session which character that list chose, then moves
 * the model's current row to match the grid's. The commands read both sides' inputs into
 * DuelChoice values and show the session's text in the memo, each run through RunShowingFailure.
 */
#include "ui/duel_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QModelIndex>
#include <algorithm>
#include <vector>

#include "ui/models/duel_list_model.h"
#include "ui/models/grid_filter_proxy.h"
#include "ui/models/pers_field_table.h"
#include "ui/models/session_signals.h"
#include "ui/page_area.h"
#include "ui/widgets/check_group.h"
#include "ui/widgets/failure_box.h"
#include "ui/widgets/mouse_enter_focus.h"
#include "ui/widgets/panel_box.h"
#include "ui/widgets/pers_grid.h"
#include "ui/widgets/range_spin_box.h"
#include "ui/widgets/result_memo.h"

namespace tolvaro::ui {

namespace {

// Each side's fixed width; with stretch 0 the sides keep it and the result panel takes the rest.
constexpr int kSideWidth = 350;
// Fixed height of the options box; the check group fills it less the captioned margins, and the
// side's grid gets the height above it.
constexpr int kOptionsHeight = 150;
constexpr int kCheckGroupWidth = 150;
constexpr QPoint kBonusLabelAt(155, 40);
constexpr QPoint kAmountLabelAt(155, 67);
constexpr QRect kBonusEditorRect(290, 40, 50, 21);
constexpr QRect kAmountEditorRect(290, 63, 50, 21);
// The bonus runs from -100 to 100, 10 per large step; the opponents run from 1 to 4, 1 per large
// step.
constexpr int kBonusLimit = 100;
constexpr int kBonusLargeStep = 10;
constexpr int kMaxOpponents = 4;
constexpr int kOpponentsLargeStep = 1;
constexpr int kCommandHeight = 150;
constexpr QMargins kCommandMargins(5, 10, 5, 0);
constexpr int kButtonHeight = 25;
// Top margin 10 plus button height 25 plus this gap gives the 41.
constexpr int kButtonGap = 6;  // the second button stands at y = 41

// The captions' order must match DuelOption's, since DuelChoiceOf reads the check group by those
// indices.
QStringList OptionCaptions() {
  return {QStringLiteral("Без оружия"), QStringLiteral("Попытка обезоружить"), QStringLiteral("Не убивать"),
          QStringLiteral("Не калечить")};
}

// The objectNames of one side's controls, in DuelSidePanel's order.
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

constexpr SideNames kLeftNames{"gbBatLeft",     "grBatLeft",         "gbBatOptLeft",  "cgBatOptLeft",
                               "lbBatOptLeft1", "seBatOptBonusLeft", "lbBatOptLeft2", "seBatOptAmountLeft"};
// One set per side, so no two controls of the page share an objectName.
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
  label->adjustSize();
  label->move(at);
  return label;
}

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
  // Starts at 0 pulled into the range: 0 for the bonus, 1 for the opponents.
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

// Builds one side over the session's duel list list and returns pointers to its widgets and its
// model.
DuelSidePanel BuildSide(tolvaro::RosterSession& session, tolvaro::DuelList list, const SideNames& names,
                        const QString& caption, QWidget* parent) {
  DuelSidePanel side;
  side.gbBat = NewPanel(names.gbBat, caption, PanelBox::kCaptionedMargins, parent);
  side.gbBat->setFixedWidth(kSideWidth);
  auto* layout = new QVBoxLayout(side.gbBat);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  side.list = new DuelListModel(DuelListColumns());
  // Filled at once from the list as the session holds it now; later refills reach the model only
  // through DuelPage::ShowLists.
  side.list->Show(session.View().DuelListNow(list));
  side.grBat = new PersGrid(side.list, side.gbBat);
  side.grBat->setObjectName(names.grBat);
  PersGrid* grid = side.grBat;
  DuelListModel* model = side.list;
  // The handler copies grid, model and list but refers to session, which must outlive the page and
  // its grids.
  QObject::connect(grid, &PersGrid::RecordChosen, grid, [grid, model, &session, list](qint32 recId) {
    RunShowingFailure(*grid, [&] { session.ChooseDuelCharacter(list, recId); });
    // Runs whether or not the choice failed: the model's current row follows the grid's current
    // index mapped back through the filter proxy, so with rows filtered out a grid row 0 may be
    // model row 3.
    const QModelIndex chosen = grid->currentIndex();
    if (chosen.isValid()) model->SetCurrentRow(grid->Proxy()->mapToSource(chosen).row());
  });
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
void AddTabStops(const DuelSidePanel& side, std::vector<QWidget*>& stops) {
  stops.push_back(side.grBat);
  for (int item = 0; item < side.cgBatOpt->Count(); ++item) stops.push_back(side.cgBatOpt->Item(item));
  stops.push_back(side.seBatOptBonus);
  stops.push_back(side.seBatOptAmount);
}

// Reads one side's inputs at the moment of the call: each option by its DuelOption index, then the
// two editors' current values.
tolvaro::DuelChoice DuelChoiceOf(const DuelSidePanel& panel) {
  const CheckGroup& options = *panel.cgBatOpt;
  return tolvaro::DuelChoice{
      .NoWeapon = options.IsChecked(kNoWeaponOption),
      .Disarm = options.IsChecked(kDisarmOption),
      .NoKill = options.IsChecked(kNoKillOption),
      .NoCripple = options.IsChecked(kNoCrippleOption),
      .Bonus = panel.seBatOptBonus->value(),
      .Amount = panel.seBatOptAmount->value(),
  };
}

}  // namespace

// Only the empty page and its notice listener are made here; a ListsRefilled that comes before
// Build is ignored by ShowLists.
DuelPage::DuelPage(tolvaro::RosterSession& session, QWidget* parent)
    : ScrollingPage(parent), session_(session), notices_(new SessionSignals(session.View(), this)) {
  setObjectName("tsBat");
  setAccessibleName(QStringLiteral("Мочильня"));
  connect(notices_, &SessionSignals::ListsRefilled, this, &DuelPage::ShowLists);
}

// The controls go into a parentless content widget, handed over to SetContent once all of them are
// made and connected.
void DuelPage::Build() {
  auto* content = new QWidget;
  auto* layout = new QHBoxLayout(content);
  layout->setContentsMargins(kPageAreaMargins);
  layout->setSpacing(0);

  // The left side chooses in DuelList::First, the right in DuelList::Second.
  left = BuildSide(session_, tolvaro::DuelList::First, kLeftNames, QStringLiteral(" 1й персонаж "), content);
  right = BuildSide(session_, tolvaro::DuelList::Second, kRightNames, QStringLiteral(" 2й персонаж "), content);
  layout->addWidget(left.gbBat, 0);
  layout->addWidget(right.gbBat, 0);

  grBatRes = NewPanel("grBatRes", QStringLiteral(" Результат "), PanelBox::kCaptionedMargins, content);
  layout->addWidget(grBatRes, 1);
  auto* resultLayout = new QVBoxLayout(grBatRes);
  resultLayout->setContentsMargins(0, 0, 0, 0);
  resultLayout->setSpacing(0);
  mmBatRes = new ResultMemo(grBatRes);
  mmBatRes->setObjectName("mmBatRes");
  mmBatRes->setAccessibleName(grBatRes->accessibleName());
  resultLayout->addWidget(mmBatRes, 1);

  gbBatCon = NewPanel("gbBatCon", QString(), QMargins(), grBatRes);
  gbBatCon->setFixedHeight(kCommandHeight);
  resultLayout->addWidget(gbBatCon, 0);
  auto* commandLayout = new QVBoxLayout(gbBatCon);
  commandLayout->setContentsMargins(kCommandMargins);
  commandLayout->setSpacing(kButtonGap);
  btBatRes = NewButton("btBatRes", QStringLiteral("Результат боя"), gbBatCon);
  btPersPrint = NewButton("btPersPrint", QStringLiteral("Таблица 1го персонажа"), gbBatCon);
  commandLayout->addWidget(btBatRes);
  commandLayout->addWidget(btPersPrint);
  // The stretch keeps both buttons at the top of the 150-high box.
  commandLayout->addStretch(1);

  connect(btBatRes, &QPushButton::clicked, this, &DuelPage::btBatResClick);
  connect(btPersPrint, &QPushButton::clicked, this, &DuelPage::btPersPrintClick);

  // A page already on the screen shows its new controls now, before it is
  // next drawn, rather than a pass of the event loop later.
  SetContent(content);
}

// The list starts at the left grid; nothing before it, such as a tab bar, is included.
std::vector<QWidget*> DuelPage::TabStops() const {
  std::vector<QWidget*> stops;
  AddTabStops(left, stops);
  AddTabStops(right, stops);
  stops.insert(stops.end(), {btBatRes, btPersPrint, mmBatRes});
  return stops;
}

void DuelPage::Enter() {
  // The grids take the new lists only through ShowLists, on the ListsRefilled notice, not from
  // this call.
  RunShowingFailure(*this, [this] { session_.RefillDuelLists(); });
}

void DuelPage::ShowLists() {
  if (!IsBuilt()) return;  // built from the lists as they stand then
  // Both models are refilled on every notice, each from its own list.
  left.list->Show(session_.View().DuelListNow(tolvaro::DuelList::First));
  right.list->Show(session_.View().DuelListNow(tolvaro::DuelList::Second));
}

void DuelPage::btBatResClick() {
  // Both sides' choices are read when the button is clicked.
  RunShowingFailure(*this, [this] {
    // A failure leaves the memo as it was; the draws it took stay used.
    mmBatRes->ShowMemoText(session_.DuelReportText(DuelChoiceOf(left), DuelChoiceOf(right)));
  });
}

void DuelPage::btPersPrintClick() {
  // Emptied first: a list without the character fields leaves it empty.
  mmBatRes->clear();
  RunShowingFailure(*this, [this] { mmBatRes->ShowMemoText(session_.SheetText()); });
}

}  // namespace tolvaro::ui
