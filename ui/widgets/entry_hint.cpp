#include "ui/widgets/entry_hint.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace tolvaro::ui {

namespace {

constexpr const char* kHintName = "entryHint";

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

  void Show(QWidget& editor, const QString& text) {
    Dismiss();
    editor_ = &editor;
    editor.installEventFilter(this);
    connect(&editor, &QObject::destroyed, this, &EntryHint::hide);
    setText(text);
    adjustSize();
    QWidget* window = parentWidget();
    const QPoint below = editor.mapTo(window, QPoint(0, editor.height()));
    int y = below.y();
    if (y + height() > window->height()) y = editor.mapTo(window, QPoint(0, 0)).y() - height();
    const int x = qBound(0, below.x(), qMax(0, window->width() - width()));
    move(x, qMax(0, y));
    raise();
    show();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != editor_) return false;
    switch (event->type()) {
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key < Qt::Key_Shift || key > Qt::Key_ScrollLock) Dismiss();  // modifiers alone leave it
        break;
      }
      case QEvent::FocusOut:
      case QEvent::Hide:
        Dismiss();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Dismiss() {
    if (editor_) {
      editor_->removeEventFilter(this);
      disconnect(editor_, nullptr, this, nullptr);
    }
    editor_ = nullptr;
    hide();
  }

  QPointer<QWidget> editor_;
};

}  // namespace

void ShowEntryHint(QWidget& editor, const QString& text) {
  QApplication::beep();
  QWidget* window = editor.window();
  // Only this file makes a label of that name.
  auto* hint = static_cast<EntryHint*>(window->findChild<QLabel*>(kHintName, Qt::FindDirectChildrenOnly));
  if (hint == nullptr) hint = new EntryHint(window);
  hint->Show(editor, text);
}

}  // namespace tolvaro::ui
