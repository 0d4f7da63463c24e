#pragma once

#include <QMargins>

namespace tolvaro::ui {

// The margins of each page of the window's page control around the area its
// controls fill: the page control's frame leaves pages of 980 x 536 at the
// window's start size, and the page area is 976 x 534, on both pages alike.
inline constexpr QMargins kPageAreaMargins(2, 1, 2, 1);

}  // namespace tolvaro::ui
