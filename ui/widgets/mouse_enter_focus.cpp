/*
 * Gives buttons the keyboard focus when the pointer enters them, through an event filter that each
 * button owns.
 */
#include "ui/widgets/mouse_enter_focus.h"

#include <QAbstractButton>
#include <QEvent>
#include <QObject>

namespace tolvaro::ui {

namespace {

// Applies the hover rule to the button it watches.
class MouseEnterFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter && watched->isWidgetType()) btMouseEnter(static_cast<QWidget*>(watched));
    // Never consumes the event, so the button still sees the enter.
    return false;
  }
};

}  // namespace

void btMouseEnter(QWidget* button) {
  if (button->isEnabled() && button->isVisible()) button->setFocus(Qt::MouseFocusReason);
}

void FollowHoverRule(QAbstractButton* button) { button->installEventFilter(new MouseEnterFocus(button)); }

}  // namespace tolvaro::ui
