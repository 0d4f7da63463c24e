#include "ui/first_frame.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace tolvaro::ui {

namespace {

// Watches the window for its first paint and then goes away.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWidget& window, std::function<void()> action) : QObject(&window), action_(std::move(action)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      // Queued: runs once this frame is on the screen.
      QTimer::singleShot(0, watched, std::move(action_));
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> action_;
  bool painted_ = false;
};

}  // namespace

void RunAfterFirstFrame(QWidget& window, std::function<void()> action) {
  window.installEventFilter(new FirstFrameWatch(window, std::move(action)));
}

}  // namespace tolvaro::ui
