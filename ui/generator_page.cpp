/*
 * Builds the generator page and runs its commands on the session. The property grid and the
 * description memo edit the current character through the RecordLink dsPers. The roster grid reads
 * a RosterTableModel over the session's view, and choosing a row there makes that character
 * current in the session. Each button handler first finishes the entry open in either editor, then
 * runs its session call through RunShowingFailure. Both the VerbOver notice and showing the page
 * keep the grid's filter from hiding the current character; showingNew_, set only while «Новый»
 * runs, chooses how.
 */
#include "ui/generator_page.h"

#include <QGroupBox>
#include <QPoint>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "roster/pers_field.h"
#include "ui/models/file_name_text.h"
#include "ui/models/pers_field_table.h"
#include "ui/models/record_link.h"
#include "ui/models/roster_table_model.h"
#include "ui/models/session_signals.h"
#include "ui/page_area.h"
#include "ui/roster_file_dialog.h"
#include "ui/widgets/failure_box.h"
#include "ui/widgets/field_memo.h"
#include "ui/widgets/hot_zone_splitter.h"
#include "ui/widgets/mouse_enter_focus.h"
#include "ui/widgets/pers_grid.h"
#include "ui/widgets/pers_property_grid.h"

namespace tolvaro::ui {

namespace {

// Pixel sizes of the layout; the four button lefts step by the width 100 plus a 5-pixel gap.
constexpr int kBottomBarHeight = 40;
constexpr int kPersWidth = 250;
constexpr int kDescrHeight = 190;
constexpr int kSplitterWidth = 8;
constexpr QSize kButtonSize(100, 25);
constexpr int kButtonTop = 10;
constexpr int kButtonLefts[] = {5, 110, 215, 320};
constexpr int kCaptionWidth = 130;

QGroupBox* NewGroupBox(const char* name, const QString& caption, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  box->setAccessibleName(caption.trimmed());
  return box;
}

QPushButton* NewButton(const char* name, const QString& caption, int left, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAccessibleName(caption);
  button->setGeometry(QRect(QPoint(left, kButtonTop), kButtonSize));
  button->setAutoDefault(false);
  FollowHoverRule(button);
  return button;
}

}  // namespace

// dsPers and notices_ are built in the initializer list, before the body makes the editors that
// take *dsPers; both are children of the page.
GeneratorPage::GeneratorPage(tolvaro::RosterSession& session, RosterFileDialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      session_(session),
      dialogs_(dialogs),
      dsPers(new RecordLink(session, this)),
      notices_(new SessionSignals(session.View(), this)) {
  setObjectName("tsGen");
  setAccessibleName(QStringLiteral("Генератор"));
  auto* pageLayout = new QVBoxLayout(this);
  pageLayout->setContentsMargins(kPageAreaMargins);
  pageLayout->setSpacing(0);

  spMain = new HotZoneSplitter(this);
  spMain->setObjectName("spMain");
  spMain->setHandleWidth(kSplitterWidth);

  gbPers = NewGroupBox("gbPers", QStringLiteral(" Персонаж "), spMain);
  auto* persLayout = new QVBoxLayout(gbPers);
  persLayout->setContentsMargins(2, 2, 2, 2);
  persLayout->setSpacing(0);
  vgGen = new PersPropertyGrid(*dsPers, PersProperties(), kCaptionWidth, gbPers);
  vgGen->setObjectName("vgGen");
  vgGen->setAccessibleName(gbPers->accessibleName());
  persLayout->addWidget(vgGen, 1);
  // The caption is the field's own caption wrapped in spaces; the memo's accessible name then
  // takes the trimmed form from the group box.
  gbPersDescr = NewGroupBox("gbPersDescr", QLatin1Char(' ') + FieldCaption(tolvaro::kD) + QLatin1Char(' '), gbPers);
  gbPersDescr->setFixedHeight(kDescrHeight);
  persLayout->addWidget(gbPersDescr, 0);
  auto* descrLayout = new QVBoxLayout(gbPersDescr);
  descrLayout->setContentsMargins(2, 2, 2, 2);
  mmDescr = new FieldMemo(*dsPers, tolvaro::kD, gbPersDescr);
  mmDescr->setObjectName("mmDescr");
  mmDescr->setAccessibleName(gbPersDescr->accessibleName());
  descrLayout->addWidget(mmDescr);

  // An entry the session refuses is shown over the window; what it stored
  // stays, as the table keeps it.
  dsPers->SetFailureHandler([this](const std::exception& failure) { ReportFailure(FailureText(failure), window()); });

  // The grid reads the session's view through a model of its own, with the columns from
  // RosterColumns(), not through dsPers.
  grGen = new PersGrid(new RosterTableModel(session.View(), RosterColumns()), spMain);
  grGen->setObjectName("grGen");
  // A chosen row goes back to the session as ChooseCharacter; a failure is shown over the grid.
  connect(grGen, &PersGrid::RecordChosen, this,
          [this](qint32 recId) { RunShowingFailure(*grGen, [&] { session_.ChooseCharacter(recId); }); });
  // Once a verb is over, a filter must not hide the character the property
  // grid and "Удалить" work on while the grid shows others; a verb of the
  // duel page leaves the roster as that page needs it, until this page shows
  // again.
  connect(notices_, &SessionSignals::VerbOver, this, [this] {
    if (!isVisible()) return;
    if (showingNew_) {
      // A new character is shown: a filter that would hide it yields.
      grGen->RevealCurrent();
    } else {
      grGen->ChooseFirstShownIfCurrentHidden();
    }
  });
  // With the custom policy, the grid emits customContextMenuRequested instead of showing a menu.
  // For a scroll area the point is in viewport coordinates, so it is mapped from the viewport, not
  // from the grid, to get the screen position the signal carries.
  grGen->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grGen, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { emit RosterMenuRequested(grGen->viewport()->mapToGlobal(at)); });

  spMain->addWidget(gbPers);
  spMain->addWidget(grGen);
  spMain->setCollapsible(1, false);
  spMain->setStretchFactor(0, 0);
  spMain->setStretchFactor(1, 1);
  spMain->setSizes({kPersWidth, 1});
  pageLayout->addWidget(spMain, 1);

  gbGenBot = NewGroupBox("gbGenBot", QString(), this);
  gbGenBot->setFixedHeight(kBottomBarHeight);
  pageLayout->addWidget(gbGenBot, 0);
  btNew = NewButton("btNew", QStringLiteral("Новый"), kButtonLefts[0], gbGenBot);
  btDel = NewButton("btDel", QStringLiteral("Удалить"), kButtonLefts[1], gbGenBot);
  btSave = NewButton("btSave", QStringLiteral("Сохранить"), kButtonLefts[2], gbGenBot);
  btLoad = NewButton("btLoad", QStringLiteral("Загрузить"), kButtonLefts[3], gbGenBot);
  connect(btNew, &QPushButton::clicked, this, &GeneratorPage::btNewClick);
  connect(btDel, &QPushButton::clicked, this, &GeneratorPage::btDelClick);
  connect(btSave, &QPushButton::clicked, this, &GeneratorPage::btSaveClick);
  connect(btLoad, &QPushButton::clicked, this, &GeneratorPage::btLoadClick);
}

void GeneratorPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs after the base handler. While this page was hidden, the duel page may have left a filter
  // hiding the current character, and the VerbOver handler skipped its check at that time.
  grGen->ChooseFirstShownIfCurrentHidden();
}

void GeneratorPage::FinishEntry() {
  vgGen->FinishEntry();
  mmDescr->FinishEntry();
}

// Each command runs its core code through the failure boundary: a failure
// ends the command where it arose, with what it did up to there kept, and
// shows in the failure box.

void GeneratorPage::btNewClick() {
  FinishEntry();
  // The rollback sets showingNew_ for the rest of the handler and restores the old value on any
  // exit. So a VerbOver during NewCharacter reveals the new character, and a later one falls back
  // to choosing the first shown row.
  const QScopedValueRollback<bool> showing(showingNew_, true);
  RunShowingFailure(*this, [this] { session_.NewCharacter(); });
}

void GeneratorPage::btDelClick() {
  FinishEntry();
  // Only a character the grid shows is deleted.
  if (!grGen->ShowsCurrent()) return;
  RunShowingFailure(*this, [this] { session_.DeleteCharacter(); });
}

void GeneratorPage::btSaveClick() {
  FinishEntry();
  // An empty optional from the dialog ends the command with nothing saved, though the entry has
  // already been finished.
  const std::optional<QString> file = dialogs_.AskSave();
  if (file) RunShowingFailure(*this, [&] { session_.Save(FileNameForCore(*file)); });
}

void GeneratorPage::btLoadClick() {
  FinishEntry();
  // An empty optional loads nothing; otherwise LoadRosterFile finishes the entry once more before
  // loading.
  const std::optional<QString> file = dialogs_.AskOpen();
  if (file) LoadRosterFile(*file);
}

// Finishes the entry itself because TfMain also calls it for a roster file dropped on the window,
// through a queued call made once the drop is over.
void GeneratorPage::LoadRosterFile(const QString& file) {
  FinishEntry();
  RunShowingFailure(*this, [&] { session_.Load(FileNameForCore(file)); });
}

// TfMain chains these after the page tabs, so this order is the Tab order.
std::vector<QWidget*> GeneratorPage::TabStops() const { return {btNew, btDel, btSave, btLoad, grGen, vgGen, mmDescr}; }

}  // namespace tolvaro::ui
