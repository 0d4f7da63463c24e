#pragma once

class QWidget;

namespace tolvaro::ui {

// Undo and redo of the typing in an open editor: when focus is a text
// editor that the user may change (a line edit, a memo, a spin editor), its
// own undo or redo runs and the call returns true; otherwise nothing happens
// and it returns false.
bool UndoTypingIn(QWidget* focus);
bool RedoTypingIn(QWidget* focus);

}  // namespace tolvaro::ui
