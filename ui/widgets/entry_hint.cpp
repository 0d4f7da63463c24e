#include "ui/widgets/entry_hint.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace tolvaro::ui {

namespace {

constexpr const char* kHintName = "entryHint";

bool IsModifierAlone(const QKeyEvent& key) { return key.key() >= Qt::Key_Shift && key.key() <= Qt::Key_ScrollLock; }

class EntryHint : public QLabel {
 public:
  explicit EntryHint(QWidget* window) : QLabel(window) {
    setObjectName(kHintName);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(2);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

  // Below area of anchor; finished: the entry is over, and the window's next
  // key or click ends the hint.
  void Show(QWidget& anchor, const QRect& area, const QString& text, bool finished) {
    Dismiss();
    anchor_ = &anchor;
    finished_ = finished;
    anchor.installEventFilter(this);
    connect(&anchor, &QObject::destroyed, this, &EntryHint::hide);
    setText(text);
    adjustSize();
    QWidget* window = parentWidget();
    const QPoint below = anchor.mapTo(window, area.bottomLeft() + QPoint(0, 1));
    int y = below.y();
    if (y + height() > window->height()) y = anchor.mapTo(window, area.topLeft()).y() - height();
    const int x = qBound(0, below.x(), qMax(0, window->width() - width()));
    move(x, qMax(0, y));
    raise();
    show();
    // Watched once the event that finished the entry is over, so that the
    // key or click that finished it does not end the hint too.
    if (finished) QTimer::singleShot(0, this, [this, shown = anchor_] {
      if (anchor_ == shown && isVisible()) qApp->installEventFilter(this);
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == anchor_) {
      // A finished entry's owner may see the key that finished it go by.
      if (type == QEvent::Hide) Dismiss();
      if (finished_) return false;
      if (type == QEvent::FocusOut) Dismiss();
      if (type == QEvent::KeyPress && !IsModifierAlone(*static_cast<QKeyEvent*>(event))) Dismiss();
      return false;
    }
    // The whole window's input, for a finished entry's hint.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window()) return false;
    if ((type == QEvent::KeyPress && !IsModifierAlone(*static_cast<QKeyEvent*>(event))) ||
        type == QEvent::MouseButtonPress) {
      Dismiss();
    }
    return false;
  }

 private:
  void Dismiss() {
    qApp->removeEventFilter(this);
    if (anchor_) {
      anchor_->removeEventFilter(this);
      disconnect(anchor_, nullptr, this, nullptr);
    }
    anchor_ = nullptr;
    hide();
  }

  QPointer<QWidget> anchor_;
  bool finished_ = false;
};

void ShowHint(QWidget& anchor, const QRect& area, const QString& text, bool finished, bool beep) {
  if (beep) QApplication::beep();
  QWidget* window = anchor.window();
  // Only this file makes a label of that name.
  auto* hint = static_cast<EntryHint*>(window->findChild<QLabel*>(kHintName, Qt::FindDirectChildrenOnly));
  if (hint == nullptr) hint = new EntryHint(window);
  hint->Show(anchor, area, text, finished);
}

}  // namespace

void ShowEntryHint(QWidget& editor, const QString& text) { ShowHint(editor, editor.rect(), text, false, true); }

void ShowFinishedEntryHint(QWidget& owner, const QRect& area, const QString& text, bool beep) {
  ShowHint(owner, area, text, true, beep);
}

}  // namespace tolvaro::ui
