/*
 * Undo and redo act on whatever holds a focus widget's typing: a spin box's inner line edit, or
 * the widget itself. They run only when that widget is a writable line edit, plain text edit or
 * text edit. The two public functions differ only in the step they pass.
 */
#include "ui/widgets/typing_undo.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tolvaro::ui {
namespace {

// A spin editor's typing is in its line edit.
QWidget* TypingTarget(QWidget* focus) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) {
    // A read-only spin box gives no target, so the call returns false.
    if (spin->isReadOnly()) return nullptr;
    return spin->findChild<QLineEdit*>();
  }
  return focus;
}

// TextStep is a generic lambda so one step serves both QPlainTextEdit and QTextEdit, which share
// no base class with undo().
template <typename LineStep, typename TextStep>
bool StepTyping(QWidget* focus, LineStep lineStep, TextStep textStep) {
  QWidget* target = TypingTarget(focus);
  if (auto* line = qobject_cast<QLineEdit*>(target); line != nullptr && !line->isReadOnly()) {
    lineStep(*line);
    return true;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(target); plain != nullptr && !plain->isReadOnly()) {
    textStep(*plain);
    return true;
  }
  if (auto* rich = qobject_cast<QTextEdit*>(target); rich != nullptr && !rich->isReadOnly()) {
    textStep(*rich);
    return true;
  }
  return false;
}

}  // namespace

bool UndoTypingIn(QWidget* focus) {
  return StepTyping(focus, [](QLineEdit& line) { line.undo(); }, [](auto& text) { text.undo(); });
}

bool RedoTypingIn(QWidget* focus) {
  return StepTyping(focus, [](QLineEdit& line) { line.redo(); }, [](auto& text) { text.redo(); });
}

}  // namespace tolvaro::ui
