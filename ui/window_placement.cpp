#include "ui/window_placement.h"

#include <QEvent>
#include <QLayout>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace tolvaro::ui {

WindowPlace PlaceInArea(const QRect& area, QSize wanted, const QMargins& frame) {
  const QSize room = area.size().shrunkBy(frame);
  if (wanted.width() <= room.width() && wanted.height() <= room.height()) {
    const QSize whole = wanted.grownBy(frame);
    return {area.topLeft() + QPoint((area.width() - whole.width()) / 2, (area.height() - whole.height()) / 2), wanted};
  }
  return {area.topLeft(), wanted.boundedTo(room).expandedTo(QSize(0, 0))};
}

namespace {

// Watches a top-level window for the changes of its layout, which set its
// minimum size, and for the first time the window system tells its frame.
class ScreenFit : public QObject {
 public:
  ScreenFit(QWidget& window, QSize wanted) : QObject(&window), window_(window), wanted_(wanted) {
    window.installEventFilter(this);
  }

  void Place() {
    const QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = Frame();
    BoundMinimumSize(area, frame);
    const WindowPlace place = PlaceInArea(area, wanted_, frame);
    window_.resize(place.clientSize);
    window_.move(place.frameTopLeft);  // a window's move places its frame
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    switch (event->type()) {
      case QEvent::LayoutRequest:
        // Before the layout sets the minimum size, which it no longer does
        // once the size is set here.
        if (const QScreen* screen = window_.screen()) BoundMinimumSize(screen->availableGeometry(), Frame());
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (!framed_ && !Frame().isNull()) {
          framed_ = true;
          // Out of the window system's own move or resize.
          QMetaObject::invokeMethod(this, &ScreenFit::Place, Qt::QueuedConnection);
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QMargins Frame() const {
    const QRect client = window_.geometry();
    const QRect whole = window_.frameGeometry();
    return {client.left() - whole.left(), client.top() - whole.top(), whole.right() - client.right(),
            whole.bottom() - client.bottom()};
  }

  void BoundMinimumSize(const QRect& area, const QMargins& frame) {
    const QLayout* layout = window_.layout();
    if (layout == nullptr) return;
    const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    window_.setMinimumSize(layout->totalMinimumSize().boundedTo(room));
  }

  QWidget& window_;
  QSize wanted_;
  bool framed_ = false;
};

}  // namespace

void PlaceOnScreen(QWidget& window, QSize wanted) { (new ScreenFit(window, wanted))->Place(); }

}  // namespace tolvaro::ui
