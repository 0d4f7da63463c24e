/*
 * Builds the main window: its two pages over the tables it owns, the page signals routed to its
 * handlers, and the generator handlers for new, delete, save and load. The generator page's stops
 * join the Tab order at once. The duel page is built after the first frame through EnsureBatPage,
 * which pcMainChange also calls. The file dialogs are made on first use and kept. Destruction
 * removes the page control before the tables its controls observe.
 */
#include "ui/ufMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <vector>

#include "roster/held_notifications.h"
#include "roster/pers_record.h"
#include "rosterfile/roster_file.h"
#include "ui/bat_page.h"
#include "ui/first_frame.h"
#include "ui/gen_page.h"
#include "ui/models/file_name_text.h"
#include "ui/roster_file_dialog.h"
#include "ui/window_font.h"
#include "ui/window_placement.h"

namespace tolvaro::ui {

namespace {

// The start size of the window's client area; inside it the page control's frame leaves the 980 x
// 536 pages that kPageAreaMargins is set for.
constexpr QSize kClientSize(984, 562);

// Lets the fields be added to mdPers in the initializer list before roster is built over it;
// mdPers is declared before roster, so it already exists there.
tolvaro::PersTable& WithPersFields(tolvaro::PersTable& table) {
  tolvaro::AddPersFields(table);
  return table;
}

// Tab moves from the page tabs through a page's controls in the given order.
void ChainTabOrder(QWidget* tabs, const std::vector<QWidget*>& stops) {
  // Starting from the tab bar, each stop is set after the one before, so the chain reads tabs,
  // stops[0], stops[1] and so on.
  QWidget* previous = tabs;
  for (QWidget* stop : stops) {
    QWidget::setTabOrder(previous, stop);
    previous = stop;
  }
}

}  // namespace

TfMain::TfMain(QWidget* parent) : QMainWindow(parent), roster(WithPersFields(mdPers)) {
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

  tsGen = new GenPage(mdPers, pcMain);
  pcMain->addTab(tsGen, tsGen->accessibleName());
  tsBat = new BatPage(mdBat1, mdBat2, pcMain);
  pcMain->addTab(tsBat, tsBat->accessibleName());
  pcMain->setCurrentIndex(0);
  connect(pcMain, &QTabWidget::currentChanged, this, &TfMain::pcMainChange);

  connect(tsGen, &GenPage::NewPressed, this, &TfMain::btNewClick);
  connect(tsGen, &GenPage::DeletePressed, this, &TfMain::btDelClick);
  connect(tsGen, &GenPage::SavePressed, this, &TfMain::btSaveClick);
  connect(tsGen, &GenPage::LoadPressed, this, &TfMain::btLoadClick);
  connect(tsBat, &BatPage::DuelPressed, this, &TfMain::btBatResClick);
  connect(tsBat, &BatPage::SheetPressed, this, &TfMain::btPersPrintClick);

  ChainTabOrder(pcMain->tabBar(), tsGen->TabStops());
  // Deferred so that the first frame shows without the duel page's controls; a switch to that page
  // before then builds them at once through pcMainChange.
  RunAfterFirstFrame(*this, [this] { EnsureBatPage(); });

  PlaceOnScreen(*this, kClientSize);
}

TfMain::~TfMain() {
  // The controls observe the tables: they go first.
  delete pcMain;
}

void TfMain::EnsureBatPage() {
  // The build and the chaining of its stops happen once, whichever of the first frame or the page
  // switch comes first.
  if (tsBat->IsBuilt()) return;
  tsBat->Build();
  ChainTabOrder(pcMain->tabBar(), tsBat->TabStops());
}

// The dialog is the window's child, so it is deleted with the window; the member pointer keeps it
// for later calls.
RosterFileDialog& TfMain::FileDialog(RosterFileDialog*& dialog, QFileDialog::AcceptMode mode, const char* name) {
  if (dialog == nullptr) {
    dialog = new RosterFileDialog(mode, this);
    dialog->setObjectName(name);
  }
  return *dialog;
}

void TfMain::btNewClick() { roster.NewPers(); }

void TfMain::btDelClick() { roster.DeletePers(); }

void TfMain::btSaveClick() {
  // A cancelled dialog leaves the roster unsaved.
  const std::optional<QString> file = FileDialog(sdMain, QFileDialog::AcceptSave, "sdMain").Ask(DialogStartFolder());
  if (!file) return;
  tolvaro::SaveRoster(mdPers, FileNameForCore(*file));
}

void TfMain::btLoadClick() {
  // Raised before the dialog so that SuppressRecalc also covers the load; it ends when the handler
  // returns, on cancel too.
  tolvaro::SuppressRecalcScope quiet(roster);
  const std::optional<QString> file = FileDialog(odMain, QFileDialog::AcceptOpen, "odMain").Ask(DialogStartFolder());
  if (!file) return;
  LoadRosterFrom(*file);
}

void TfMain::LoadRosterFrom(const QString& file) {
  // A load replaces every record: the controls redraw once, at the end.
  tolvaro::HeldNotifications held(mdPers);
  tolvaro::LoadRoster(mdPers, FileNameForCore(file));
}

}  // namespace tolvaro::ui
