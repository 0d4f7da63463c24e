/*
 * Keeps a spin editor's up and down buttons inside the editor under the style it already has.
 * Apply puts a proxy of that style between the editor and its painting. subControlRect then moves
 * the button rectangles back within the editor's rectangle and narrows the entry field by the room
 * they take there.
 */
#include "ui/widgets/frameless_spin_style.h"

#include <QAbstractSpinBox>
#include <QStyleOption>
#include <algorithm>

namespace tolvaro::ui {

void FramelessSpinStyle::Apply(QAbstractSpinBox* editor) {
  // The proxy is built from the style's name, so it makes its own base style; parented to the
  // editor, it goes when the editor does.
  auto* style = new FramelessSpinStyle(editor->style()->name());
  style->setParent(editor);
  editor->setStyle(style);
}

QRect FramelessSpinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                         const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  if (control != CC_SpinBox) return rect;
  const QRect buttons = QProxyStyle::subControlRect(control, option, SC_SpinBoxUp, widget) |
                        QProxyStyle::subControlRect(control, option, SC_SpinBoxDown, widget);
  if (buttons.isEmpty()) return rect;
  // Back inside by as much as they stand out on either side.
  const int shift =
      std::min(0, option->rect.right() - buttons.right()) + std::max(0, option->rect.left() - buttons.left());
  // An editor spanning 0..99 whose buttons span 80..101 gives a shift of -2: the buttons move left
  // by 2, and the entry's right edge stops at 77, one short of their new left edge at 78.
  if (shift == 0) return rect;
  const QRect moved = buttons.translated(shift, 0);
  switch (part) {
    case SC_SpinBoxUp:
    case SC_SpinBoxDown:
      return rect.translated(shift, 0);
    case SC_SpinBoxEditField:
      // The entry gives up the room the buttons moved into.
      if (shift < 0) {
        rect.setRight(std::min(rect.right(), moved.left() - 1));
      } else {
        rect.setLeft(std::max(rect.left(), moved.right() + 1));
      }
      return rect;
    default:
      return rect;
  }
}

}  // namespace tolvaro::ui
