/*
 * Gives a horizontal splitter a bar with a clickable hot zone in its middle. A press and release
 * inside the zone collapse the first widget to zero width or bring it back; presses elsewhere on
 * the bar drag as usual. The handle paints the zone and arrows from the splitter's collapsed
 * state, so the splitter repaints the bar after each move.
 */
#include "ui/widgets/hot_zone_splitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tolvaro::ui {

namespace {

constexpr int kHotZoneLength = 60;

}  // namespace

HotZoneSplitter::HotZoneSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
  setChildrenCollapsible(true);
  connect(this, &QSplitter::splitterMoved, this, [this] {
    if (QSplitterHandle* bar = Bar()) bar->update();
  });
}

QSplitterHandle* HotZoneSplitter::createHandle() { return new HotZoneHandle(orientation(), this); }

bool HotZoneSplitter::IsCollapsed() const { return count() > 1 && sizes().value(0) == 0; }

void HotZoneSplitter::ToggleCollapsed() {
  if (count() < 2) return;
  QList<int> now = sizes();
  // Only the first two widgets take part, and their combined width stays the same. For example,
  // 200 and 600 become 0 and 800, and later go back to 200 and 600.
  const int total = now[0] + now[1];
  if (now[0] > 0) {
    restoreWidth_ = now[0];
    setSizes({0, total});
  } else {
    // With no width remembered from an earlier toggle, the panel's size hint is used; qMax keeps
    // the rest at zero rather than negative.
    const int width = restoreWidth_ > 0 ? restoreWidth_ : widget(0)->sizeHint().width();
    setSizes({width, qMax(0, total - width)});
  }
}

HotZoneHandle::HotZoneHandle(Qt::Orientation orientation, HotZoneSplitter* parent)
    : QSplitterHandle(orientation, parent), owner_(parent) {
  setMouseTracking(true);
}

QRect HotZoneHandle::HotZone() const {
  const int length = qMin(kHotZoneLength, height());
  // The zone is at most 60 pixels, centred: on a 400-high bar it runs from 170 to 229.
  return QRect(0, (height() - length) / 2, width(), length);
}

void HotZoneHandle::paintEvent(QPaintEvent* event) {
  QSplitterHandle::paintEvent(event);
  QPainter painter(this);
  const QRect zone = HotZone();
  painter.fillRect(zone.adjusted(1, 0, -1, 0), palette().color(QPalette::Mid));
  // Arrows point the way the panel goes on a click.
  const bool collapsed = owner_->IsCollapsed();
  // The arrow's half-height is at least 1; a 6-wide bar gives 2.
  const qreal half = qMax(1, width() / 2 - 1);
  const qreal middle = zone.center().y();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const qreal centre : {middle - zone.height() / 4.0, middle + zone.height() / 4.0}) {
    QPainterPath arrow;
    const qreal x = width() / 2.0;
    const qreal tip = collapsed ? x + half / 2 : x - half / 2;
    const qreal back = collapsed ? x - half / 2 : x + half / 2;
    arrow.moveTo(tip, centre);
    arrow.lineTo(back, centre - half);
    arrow.lineTo(back, centre + half);
    arrow.closeSubpath();
    painter.fillPath(arrow, palette().color(QPalette::ButtonText));
  }
}

void HotZoneHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && HotZone().contains(event->position().toPoint())) {
    zonePress_ = true;
    event->accept();
    return;
  }
  QSplitterHandle::mousePressEvent(event);
}

void HotZoneHandle::mouseMoveEvent(QMouseEvent* event) {
  setCursor(HotZone().contains(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::SplitHCursor);
  // While a zone press is held, the base class sees no moves, so the bar does not drag.
  if (zonePress_) return;
  QSplitterHandle::mouseMoveEvent(event);
}

void HotZoneHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (zonePress_) {
    zonePress_ = false;
    // Releasing outside the zone cancels the toggle.
    if (HotZone().contains(event->position().toPoint())) {
      owner_->ToggleCollapsed();
      update();
    }
    return;
  }
  QSplitterHandle::mouseReleaseEvent(event);
}

}  // namespace tolvaro::ui
