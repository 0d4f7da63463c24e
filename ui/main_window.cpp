#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <initializer_list>
#include <vector>

#include "ui/duel_page.h"
#include "ui/first_frame.h"
#include "ui/generator_page.h"
#include "ui/models/step_names.h"
#include "ui/roster_file_dialog.h"
#include "ui/roster_file_drop.h"
#include "ui/widgets/failure_box.h"
#include "ui/widgets/typing_undo.h"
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

// The keys of a command, the platform's standard ones first, each once.
QList<QKeySequence> KeysOf(QKeySequence::StandardKey standard, std::initializer_list<QKeySequence> more) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
  for (const QKeySequence& key : more) {
    if (!keys.contains(key)) keys.push_back(key);
  }
  return keys;
}

void AddShortcuts(QWidget* window, const QList<QKeySequence>& keys, const std::function<void()>& run) {
  for (const QKeySequence& key : keys) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, run);
  }
}

}  // namespace

TfMain::TfMain(tolvaro::RosterSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session), dialogs_(std::make_unique<RosterFileDialogs>(*this)) {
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

  tsGen = new GeneratorPage(session_, *dialogs_, pcMain);
  pcMain->addTab(tsGen, tsGen->accessibleName());
  tsBat = new DuelPage(session_, pcMain);
  pcMain->addTab(tsBat, tsBat->accessibleName());
  pcMain->setCurrentIndex(0);
  connect(pcMain, &QTabWidget::currentChanged, this, &TfMain::pcMainChange);

  connect(tsGen, &GeneratorPage::RosterMenuRequested, this, &TfMain::ShowRosterMenu);

  undoAction = new QAction(this);
  undoAction->setObjectName("undoAction");
  undoAction->setShortcut(QKeySequence::Undo);
  undoAction->setShortcutVisibleInContextMenu(true);
  connect(undoAction, &QAction::triggered, this, &TfMain::UndoStep);
  redoAction = new QAction(this);
  redoAction->setObjectName("redoAction");
  redoAction->setShortcut(QKeySequence::Redo);
  redoAction->setShortcutVisibleInContextMenu(true);
  connect(redoAction, &QAction::triggered, this, &TfMain::RedoStep);
  AddShortcuts(this, KeysOf(QKeySequence::Undo, {}), [this] { UndoKey(); });
  AddShortcuts(this, KeysOf(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
               [this] { RedoKey(); });

  setAcceptDrops(true);
  qApp->installEventFilter(this);

  ChainTabOrder(pcMain->tabBar(), tsGen->TabStops());
  RunAfterFirstFrame(*this, [this] { EnsureBatPage(); });

  PlaceOnScreen(*this, kClientSize);
}

void TfMain::EnsureBatPage() {
  if (tsBat->IsBuilt()) return;
  tsBat->Build();
  ChainTabOrder(pcMain->tabBar(), tsBat->TabStops());
}

TfMain::~TfMain() = default;

// ---- undo and redo ----------------------------------------------------------

// A step taken back or done again finishes the entry open in an editor
// first, which becomes a step of its own.
void TfMain::UndoStep() {
  tsGen->FinishEntry();
  RunShowingFailure(*this, [this] { session_.Undo(); });
}

void TfMain::RedoStep() {
  tsGen->FinishEntry();
  RunShowingFailure(*this, [this] { session_.Redo(); });
}

// The keys take back typing in an open editor, roster steps on the roster's
// page, and nothing on the duel page, whose lists are copies.
void TfMain::UndoKey() {
  if (UndoTypingIn(QApplication::focusWidget())) return;
  if (pcMain->currentWidget() == tsGen) UndoStep();
}

void TfMain::RedoKey() {
  if (RedoTypingIn(QApplication::focusWidget())) return;
  if (pcMain->currentWidget() == tsGen) RedoStep();
}

void TfMain::ShowRosterMenu(const QPoint& globalPos) {
  // The menu names the steps as they stand with the open entry finished,
  // which its commands would finish first.
  tsGen->FinishEntry();
  undoAction->setText(UndoCommandText(session_.NextUndo()));
  undoAction->setEnabled(session_.NextUndo() != nullptr);
  redoAction->setText(RedoCommandText(session_.NextRedo()));
  redoAction->setEnabled(session_.NextRedo() != nullptr);
  QMenu menu(this);
  menu.setObjectName("grGenMenu");
  menu.addAction(undoAction);
  menu.addAction(redoAction);
  menu.exec(globalPos);
}

// ---- a roster file dropped on the window ---------------------------------

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const std::optional<QString> file = DroppedRosterFile(*drop->mimeData());
  if (!file) return false;
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) {
    // Loaded once the drop is over, so that the program the file came from
    // is not kept waiting by the load or its failure box.
    QMetaObject::invokeMethod(this, [this, name = *file] { tsGen->LoadRosterFile(name); }, Qt::QueuedConnection);
  }
  return true;
}

void TfMain::pcMainChange() {
  if (pcMain->currentWidget() != tsBat) return;
  EnsureBatPage();
  tsGen->FinishEntry();
  tsBat->Enter();
}

}  // namespace tolvaro::ui
