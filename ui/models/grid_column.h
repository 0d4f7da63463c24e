#pragma once

#include <QString>

namespace tolvaro::ui {

// One column of a grid of characters.
struct GridColumn {
  QString caption;
  int field = 0;      // the character field it shows
  int width = -1;     // pixels at 96 dpi; -1 for the view's default width
  bool shown = true;  // a hidden column stays part of the grid, out of sight
};

}  // namespace tolvaro::ui
