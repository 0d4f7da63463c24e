#pragma once

#include <QObject>

namespace tolvaro::ui {

// Shift+F10 asks for the context menu of the control with the keyboard
// focus, as the Menu key does, on every platform: the window gets the same
// request from the keyboard, which puts the menu at the control's cursor or
// current item. Windows makes the key such a request itself; an X server
// does not. Installed on the application.
class ContextMenuKey : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tolvaro::ui
