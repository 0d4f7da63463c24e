/*
 * Lays out a column of exactly two items, upper then lower, and does nothing with any other count.
 * The size hint adds the upper's hint to the lower's maximum height, and the minimum adds both
 * minimums. setGeometry gives the lower the height LowerHeight picks and gives the upper whatever
 * is left.
 */
#include "ui/widgets/giving_way_layout.h"

#include <QWidget>
#include <algorithm>

namespace tolvaro::ui {

GivingWayLayout::GivingWayLayout(QWidget* parent, QWidget* upper, QWidget* lower) : QLayout(parent) {
  setSpacing(0);
  addWidget(upper);
  addWidget(lower);
}

// The layout owns its items; deleting a widget item leaves the widget itself to its parent.
GivingWayLayout::~GivingWayLayout() {
  while (!items_.isEmpty()) delete items_.takeLast();
}

void GivingWayLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* GivingWayLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* GivingWayLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize GivingWayLayout::sizeHint() const {
  if (items_.size() != 2) return {};
  const QSize upper = items_[0]->sizeHint();
  const QSize lower = items_[1]->maximumSize();
  const QMargins margins = contentsMargins();
  return QSize(std::max(upper.width(), items_[1]->sizeHint().width()), upper.height() + spacing() + lower.height())
      .grownBy(margins);
}

QSize GivingWayLayout::minimumSize() const {
  if (items_.size() != 2) return {};
  const QSize upper = items_[0]->minimumSize();
  const QSize lower = items_[1]->minimumSize();
  return QSize(std::max(upper.width(), lower.width()), upper.height() + spacing() + lower.height())
      .grownBy(contentsMargins());
}

int GivingWayLayout::LowerHeight(int columnHeight) const {
  const int least = items_[1]->minimumSize().height();
  const int most = std::max(least, items_[1]->maximumSize().height());
  // Clamps what is left after the upper's hint into the lower's range. Take spacing 0, an upper
  // hint of 200 and a lower range of 50 to 150. A column of 300 gives the lower 100. One of 400
  // gives it 150, leaving the upper 250. One of 220 gives it 50, leaving the upper 170, under its
  // hint.
  return std::clamp(columnHeight - spacing() - items_[0]->sizeHint().height(), least, most);
}

void GivingWayLayout::setGeometry(const QRect& area) {
  QLayout::setGeometry(area);
  if (items_.size() != 2) return;
  const QRect column = area.marginsRemoved(contentsMargins());
  const int lower = LowerHeight(column.height());
  const int upper = std::max(0, column.height() - spacing() - lower);
  items_[0]->setGeometry(QRect(column.left(), column.top(), column.width(), upper));
  items_[1]->setGeometry(QRect(column.left(), column.top() + upper + spacing(), column.width(), lower));
}

}  // namespace tolvaro::ui
