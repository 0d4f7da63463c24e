/*
 * Paints and handles the grid headers. FilterHeaderView draws a down arrow at a section's right
 * edge when its column is filtered or hovered. A left press on that spot opens a menu of the
 * column's values, taken from the GridFilterProxy that is the header's model; the choice sets or
 * lifts the column's filter. IndicatorHeaderView draws a triangle in the row section whose header
 * data marks it current.
 */
#include "ui/widgets/grid_headers.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include "ui/models/grid_filter_proxy.h"
#include "ui/models/character_rows_model.h"

namespace tolvaro::ui {

namespace {

constexpr int kDropDownWidth = 13;

}  // namespace

FilterHeaderView::FilterHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setDefaultAlignment(Qt::AlignCenter);
  setSectionsClickable(true);
  setSectionsMovable(true);
  setHighlightSections(false);
  setMouseTracking(true);
}

QRect FilterHeaderView::DropDownRect(int logicalIndex) const {
  const int left = sectionViewportPosition(logicalIndex);
  const int size = sectionSize(logicalIndex);
  // The button is at most half the section. A 64-wide section at 100 gets a 13-wide button at 150;
  // a 20-wide section gets a 10-wide button.
  const int width = qMin(kDropDownWidth, size / 2);
  return QRect(left + size - width - 1, 1, width, height() - 2);
}

void FilterHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // The base painting is fenced by save and restore, so no painter state it leaves reaches the
  // arrow.
  painter->save();
  QHeaderView::paintSection(painter, rect, logicalIndex);
  painter->restore();
  const auto* proxy = qobject_cast<const GridFilterProxy*>(model());
  const bool filtered = proxy != nullptr && proxy->HasColumnFilter(logicalIndex);
  if (proxy == nullptr || (!filtered && logicalIndex != hovered_)) return;
  QStyleOption arrow;
  arrow.initFrom(this);
  arrow.rect = DropDownRect(logicalIndex).adjusted(2, 0, -2, 0);
  arrow.rect.moveTop(rect.top() + (rect.height() - arrow.rect.height()) / 2);
  // A filtered column's arrow takes the highlight colour, so the filter stays visible without
  // hovering.
  if (filtered) arrow.palette.setColor(QPalette::ButtonText, palette().color(QPalette::Highlight));
  painter->save();
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
  painter->restore();
}

void FilterHeaderView::mousePressEvent(QMouseEvent* event) {
  const int logical = logicalIndexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && logical >= 0 &&
      DropDownRect(logical).contains(event->position().toPoint()) &&
      qobject_cast<GridFilterProxy*>(model()) != nullptr) {
    // The press never reaches the base class, so it neither sorts nor starts a drag; menuPress_
    // swallows its release as well.
    menuPress_ = true;
    event->accept();
    OpenFilterMenu(logical);
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void FilterHeaderView::mouseReleaseEvent(QMouseEvent* event) {
  if (menuPress_) {
    menuPress_ = false;
    event->accept();
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
}

void FilterHeaderView::mouseMoveEvent(QMouseEvent* event) {
  const int logical = logicalIndexAt(event->position().toPoint());
  if (logical != hovered_) {
    hovered_ = logical;
    // Whether a section shows its arrow depends on hovered_, so the header repaints whenever the
    // pointer crosses into another section.
    viewport()->update();
  }
  QHeaderView::mouseMoveEvent(event);
}

void FilterHeaderView::leaveEvent(QEvent* event) {
  hovered_ = -1;
  viewport()->update();
  QHeaderView::leaveEvent(event);
}

void FilterHeaderView::OpenFilterMenu(int logicalIndex) {
  auto* proxy = qobject_cast<GridFilterProxy*>(model());
  if (proxy == nullptr) return;
  const std::optional<QString> current = proxy->ColumnFilter(logicalIndex);
  QMenu menu(this);
  menu.setObjectName("filterMenu");
  // The group makes the checks exclusive; as a child of the menu it goes with it.
  auto* choices = new QActionGroup(&menu);
  QAction* all = menu.addAction(QStringLiteral("(Все)"));
  all->setCheckable(true);
  // With no filter set, current is empty and only this entry is checked; below, current == value
  // holds only for the filtered value.
  all->setChecked(!current);
  choices->addAction(all);
  menu.addSeparator();
  for (const QString& value : proxy->ColumnValues(logicalIndex)) {
    QAction* action = menu.addAction(value.isEmpty() ? QStringLiteral("(Пустые)") : value);
    // The raw value, an empty string for the empty-values entry, is what becomes the filter.
    action->setData(value);
    action->setCheckable(true);
    action->setChecked(current == value);
    choices->addAction(action);
  }
  const QRect section = DropDownRect(logicalIndex);
  QAction* chosen = menu.exec(mapToGlobal(QPoint(sectionViewportPosition(logicalIndex), section.bottom() + 1)));
  // A dismissed menu leaves the filter as it was.
  if (chosen == nullptr) return;
  proxy->SetColumnFilter(logicalIndex, chosen == all ? std::nullopt : std::optional<QString>(chosen->data().toString()));
}

IndicatorHeaderView::IndicatorHeaderView(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
  setSectionsClickable(false);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Fixed);
}

void IndicatorHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  painter->save();
  QHeaderView::paintSection(painter, rect, logicalIndex);
  painter->restore();
  if (!model()->headerData(logicalIndex, Qt::Vertical, CharacterRowsModel::CurrentRole).toBool()) return;
  // Takes half the shorter side: a 12 by 24 section gives a 6-pixel right-pointing triangle, set
  // one pixel right of centre.
  const int side = qMin(rect.width(), rect.height()) / 2;
  const QPointF centre = QRectF(rect).center();
  QPainterPath marker;
  marker.moveTo(centre.x() - side / 2.0 + 1, centre.y() - side / 2.0);
  marker.lineTo(centre.x() + side / 2.0 + 1, centre.y());
  marker.lineTo(centre.x() - side / 2.0 + 1, centre.y() + side / 2.0);
  marker.closeSubpath();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillPath(marker, palette().color(QPalette::WindowText));
  painter->restore();
}

}  // namespace tolvaro::ui
