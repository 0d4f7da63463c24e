#include "ui/forum_preview_window.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/forum_preview.h"
#include "ui/widgets/plain_memo.h"

namespace tolvaro::ui {

namespace {

constexpr int kWidth = 440;
// How long after opening the window system may still activate the window.
constexpr int kActivationSettleMs = 1000;

}  // namespace

ForumPreviewWindow::ForumPreviewWindow(PlainMemo& memo, QWidget& mainWindow)
    // A tool window: the window system keeps it over the main window, which
    // an ordinary window with a parent is not (an X server knows nothing of
    // the parent then), and hides it with that one.
    : QWidget(&mainWindow, Qt::Tool),
      memo_(memo),
      mainWindow_(mainWindow),
      preview_(new ForumPreview(this)),
      typingPause_(new QTimer(this)) {
  setObjectName("fPreview");
  setWindowTitle(CommandText().remove(QLatin1Char('&')));
  setAccessibleName(windowTitle());
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(preview_);

  typingPause_->setSingleShot(true);
  connect(typingPause_, &QTimer::timeout, this, &ForumPreviewWindow::FollowMemo);
  connect(&memo_, &QPlainTextEdit::textChanged, this, &ForumPreviewWindow::MemoChanged);
  connect(preview_, &ForumPreview::FaultChosen, this, [this](int line, int column) {
    memo_.PutCaret(line, column);
    emit CaretPutOnFault();
    mainWindow_.activateWindow();
    memo_.setFocus(Qt::OtherFocusReason);
  });
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  close->setContext(Qt::WindowShortcut);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

QString ForumPreviewWindow::CommandText() { return QStringLiteral("Как на &форуме"); }

void ForumPreviewWindow::Open() {
  if (isVisible()) {
    keyboardStaysInMain_ = false;
    raise();
    activateWindow();
    return;
  }
  if (!placed_) PlaceBesideMainWindow();
  // Asked not to activate the window (WA_ShowWithoutActivating), some
  // window systems do all the same: wine, the offscreen platform.
  keyboardStaysInMain_ = mainWindow_.isActiveWindow();
  QTimer::singleShot(kActivationSettleMs, this, [this] { keyboardStaysInMain_ = false; });
  show();
  raise();
}

bool ForumPreviewWindow::event(QEvent* event) {
  // A click into the window is the user's own activation.
  if (event->type() == QEvent::WindowActivate && keyboardStaysInMain_ &&
      QGuiApplication::mouseButtons() == Qt::NoButton) {
    keyboardStaysInMain_ = false;
    mainWindow_.activateWindow();
  }
  return QWidget::event(event);
}

void ForumPreviewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) FollowMemo();
}

void ForumPreviewWindow::MemoChanged() {
  stale_ = true;
  if (!isVisible()) return;
  // A button's new text is followed at once, as is every change of a text
  // that draws quickly; typing into a large one, after a pause.
  typingPause_->start(memo_.document()->characterCount() > kLargeText ? kTypingPauseMs : 0);
}

void ForumPreviewWindow::FollowMemo() {
  typingPause_->stop();
  stale_ = false;
  preview_->ShowText(memo_.Text());
}

// Right of the main window, else left of it; where neither side has room, at
// the screen's left edge, over the main window's left part and away from the
// memo, which stands at its right. As high as the main window. The frame is
// taken to be the main window's until the window system gives this window
// its own.
void ForumPreviewWindow::PlaceBesideMainWindow() {
  placed_ = true;
  const QScreen* screen = mainWindow_.screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QRect main = mainWindow_.frameGeometry();
  const QRect client = mainWindow_.geometry();
  const QMargins frame(client.left() - main.left(), client.top() - main.top(), main.right() - client.right(),
                       main.bottom() - client.bottom());
  const QSize size = QSize(kWidth, client.height()).boundedTo(area.size().shrunkBy(frame));
  const int framedWidth = size.width() + frame.left() + frame.right();
  const int framedHeight = size.height() + frame.top() + frame.bottom();
  int left = area.left();
  if (main.right() + framedWidth <= area.right()) {
    left = main.right() + 1;
  } else if (main.left() - framedWidth >= area.left()) {
    left = main.left() - framedWidth;
  }
  const int top = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - framedHeight));
  resize(size);
  move(left, top);  // a window's move places its frame
}

}  // namespace tolvaro::ui
