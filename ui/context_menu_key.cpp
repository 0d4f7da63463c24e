/*
 * Turns a Shift+F10 key press into a keyboard context-menu request sent to the top-level window of
 * the widget receiving it, and swallows the key.
 */
#include "ui/context_menu_key.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace tolvaro::ui {

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // A keypad flag is ignored; any other modifier besides Shift fails the match.
  if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) return false;
  const auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || QApplication::activePopupWidget() != nullptr) return false;
  QWindow* window = widget->window()->windowHandle();
  if (window == nullptr) return false;
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
  QCoreApplication::sendEvent(window, &request);
  return true;
}

}  // namespace tolvaro::ui
