#include "ui/widgets/scrolling_page.h"

#include <QApplication>
#include <QKeyEvent>

namespace tolvaro::ui {

ScrollingPage::ScrollingPage(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(true);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

void ScrollingPage::SetContent(QWidget* content) {
  setWidget(content);
  // The scroll area paints its content's background; a page shows the one
  // its page control gives.
  content->setAutoFillBackground(false);
  if (isVisible()) content->show();
}

QSize ScrollingPage::minimumSizeHint() const {
  if (widget() == nullptr) return QScrollArea::minimumSizeHint();
  return widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
}

QSize ScrollingPage::sizeHint() const {
  if (widget() == nullptr) return QScrollArea::sizeHint();
  return widget()->sizeHint();
}

void ScrollingPage::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void ScrollingPage::FollowFocus(QWidget* now) {
  if (now == nullptr || widget() == nullptr || !widget()->isAncestorOf(now)) return;
  // The whole control, where it fits, not only its text cursor, which is
  // all that ensureWidgetVisible brings into view of an entry.
  const QRect control(now->mapTo(widget(), QPoint(0, 0)), now->size());
  // Its far corner first, then its near one, which wins where it does not fit.
  ensureVisible(control.right() + 1, control.bottom() + 1, 0, 0);
  ensureVisible(control.left(), control.top(), 0, 0);
}

}  // namespace tolvaro::ui
