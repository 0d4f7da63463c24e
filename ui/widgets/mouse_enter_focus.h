#pragma once

class QAbstractButton;
class QWidget;

namespace tolvaro::ui {

// The hover rule: the pointer entering a command button gives it the keyboard
// focus, so the control that had it loses it as if the user had moved away
// (an entry in progress is finished and written). The button is not pressed.
void btMouseEnter(QWidget* button);

// Makes button follow the hover rule for as long as it lives: the button gets
// an event filter of its own, a child of the button that goes with it.
void FollowHoverRule(QAbstractButton* button);

}  // namespace tolvaro::ui
