#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tolvaro::ui {

// Where a window goes within a screen's available area.
struct WindowPlace {
  QPoint frameTopLeft;  // the top left corner of the window's frame
  QSize clientSize;
};

// A window that wants a client area of the given size, its frame adding
// frame around it: the frame centred in area when it fits there; otherwise
// the frame at area's top left, the client as large as the area allows and
// never larger than wanted.
WindowPlace PlaceInArea(const QRect& area, QSize wanted, const QMargins& frame);

// Sizes and places window, not yet shown, inside the available area of its
// screen by PlaceInArea, and keeps its minimum size within that area whatever
// its layout asks for. The size of the frame is known only once the window
// system has framed the shown window; the window is then placed once more,
// by the frame it has.
void PlaceOnScreen(QWidget& window, QSize wanted);

}  // namespace tolvaro::ui
