#include "ui/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <vector>

#include "duel/duel_report.h"
#include "duel/duel_resolution.h"
#include "roster/pers_record.h"
#include "rosterfile/roster_file.h"
#include "sheet/pers_sheet.h"
#include "ui/duel_page.h"
#include "ui/first_frame.h"
#include "ui/generator_page.h"
#include "ui/models/file_name_text.h"
#include "ui/roster_file_dialog.h"
#include "ui/widgets/failure_box.h"
#include "ui/window_font.h"
#include "ui/window_placement.h"

namespace tolvaro::ui {

namespace {

constexpr QSize kClientSize(984, 562);

// Tab moves from the page tabs through a page's controls in the given order.
void ChainTabOrder(QWidget* tabs, const std::vector<QWidget*>& stops) {
  QWidget* previous = tabs;
  for (QWidget* stop : stops) {
    QWidget::setTabOrder(previous, stop);
    previous = stop;
  }
}

}  // namespace

TfMain::TfMain(tolvaro::RosterSession& session, QWidget* parent) : QMainWindow(parent), session_(session) {
  setObjectName("fMain");
  setWindowTitle(QStringLiteral("Tolvaro"));
  setAccessibleName(windowTitle());
  const QScreen* screen = QGuiApplication::primaryScreen();
  setFont(WindowFont(screen));

  pcMain = new QTabWidget(this);
  pcMain->setObjectName("pcMain");
  pcMain->setTabPosition(QTabWidget::North);
  pcMain->setDocumentMode(false);
  setCentralWidget(pcMain);

  tsGen = new GeneratorPage(session_.mdPers, pcMain);
  pcMain->addTab(tsGen, tsGen->accessibleName());
  tsBat = new DuelPage(session_.mdBat1, session_.mdBat2, pcMain);
  pcMain->addTab(tsBat, tsBat->accessibleName());
  pcMain->setCurrentIndex(0);
  connect(pcMain, &QTabWidget::currentChanged, this, &TfMain::pcMainChange);

  connect(tsGen, &GeneratorPage::NewPressed, this, &TfMain::btNewClick);
  connect(tsGen, &GeneratorPage::DeletePressed, this, &TfMain::btDelClick);
  connect(tsGen, &GeneratorPage::SavePressed, this, &TfMain::btSaveClick);
  connect(tsGen, &GeneratorPage::LoadPressed, this, &TfMain::btLoadClick);
  connect(tsBat, &DuelPage::DuelPressed, this, &TfMain::btBatResClick);
  connect(tsBat, &DuelPage::SheetPressed, this, &TfMain::btPersPrintClick);

  ChainTabOrder(pcMain->tabBar(), tsGen->TabStops());
  RunAfterFirstFrame(*this, [this] { EnsureBatPage(); });

  PlaceOnScreen(*this, kClientSize);
}

void TfMain::EnsureBatPage() {
  if (tsBat->IsBuilt()) return;
  tsBat->Build();
  ChainTabOrder(pcMain->tabBar(), tsBat->TabStops());
}

RosterFileDialog& TfMain::FileDialog(RosterFileDialog*& dialog, QFileDialog::AcceptMode mode, const char* name) {
  if (dialog == nullptr) {
    dialog = new RosterFileDialog(mode, this);
    dialog->setObjectName(name);
  }
  return *dialog;
}

// Each handler runs its core code through the failure boundary: a failure
// ends the handler where it arose, with what it did up to there kept, and
// shows in the failure box.

void TfMain::btNewClick() {
  RunShowingFailure(*this, [this] { session_.rules.NewPers(); });
}

void TfMain::btDelClick() {
  RunShowingFailure(*this, [this] { session_.rules.DeletePers(); });
}

void TfMain::btSaveClick() {
  RunShowingFailure(*this, [this] {
    const std::optional<QString> file = FileDialog(sdMain, QFileDialog::AcceptSave, "sdMain").Ask(DialogStartFolder());
    if (!file) return;
    tolvaro::SaveRoster(session_.mdPers, FileNameForCore(*file));
  });
}

void TfMain::btLoadClick() {
  RunShowingFailure(*this, [this] {
    // Raised for the load and lowered again however it ends: nothing else
    // raises it while a load can start.
    tolvaro::SuppressRecalcScope quiet(session_.rules);
    const std::optional<QString> file = FileDialog(odMain, QFileDialog::AcceptOpen, "odMain").Ask(DialogStartFolder());
    if (!file) return;
    session_.LoadRoster(FileNameForCore(*file));
  });
}

void TfMain::pcMainChange() {
  if (pcMain->currentWidget() != tsBat) return;
  EnsureBatPage();
  RunShowingFailure(*this, [this] { session_.RefillDuelLists(); });
}

void TfMain::btBatResClick() {
  RunShowingFailure(*this, [this] {
    // A failure leaves the memo as it was; the draws it took stay used.
    const tolvaro::DuelOutcome outcome =
        tolvaro::ResolveDuel(tsBat->FirstSide(), tsBat->SecondSide(), session_.random);
    const char* name = tolvaro::PersFieldName(tolvaro::kName);
    const std::string name1 = session_.mdBat1.FieldByName(name).AsString();
    const std::string name2 = session_.mdBat2.FieldByName(name).AsString();
    tsBat->ShowResult(tolvaro::DuelReport(outcome, name1, name2));
  });
}

void TfMain::btPersPrintClick() {
  RunShowingFailure(*this, [this] {
    // Emptied first: a list without the character fields leaves it empty.
    tsBat->ClearResult();
    tsBat->ShowResult(tolvaro::PersSheetLines(session_.mdBat1));
  });
}

}  // namespace tolvaro::ui
