#pragma once

#include <QProxyStyle>

class QAbstractSpinBox;

namespace tolvaro::ui {

// The style of a spin editor without a frame, as an in-place editor of a grid
// has it: the editor's own style, with the up and down buttons kept within
// the editor. Some styles (Fusion among them) reserve room for a frame beside
// the buttons even when there is none, and so let them stand out past the
// editor's edge, where they are cut off.
class FramelessSpinStyle : public QProxyStyle {
 public:
  // Gives the editor a style of this kind over the style it has, owned by the
  // editor.
  static void Apply(QAbstractSpinBox* editor);

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;

 private:
  using QProxyStyle::QProxyStyle;
};

}  // namespace tolvaro::ui
