/*
 * Builds a column of check boxes that acts as one Tab stop: only the item with StrongFocus is
 * reached by Tab, and the others take the focus by click. The group filters its own items' events.
 * Focus arriving on an item makes that item the stop, and the arrow keys move the focus along the
 * column, halting at its ends.
 */
#include "ui/widgets/check_group.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvaro::ui {

CheckGroup::CheckGroup(const QStringList& captions, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 0, 0, 0);
  layout->setSpacing(0);
  for (const QString& caption : captions) {
    auto* item = new QCheckBox(caption, this);
    item->setAccessibleName(caption);
    item->installEventFilter(this);
    // The items share the group's height evenly.
    layout->addWidget(item, 1);
    items_.push_back(item);
  }
  // Consecutive in the focus chain, so that the group's one stop sits where
  // the group does.
  for (std::size_t i = 1; i < items_.size(); ++i) setTabOrder(items_[i - 1], items_[i]);
  // The first item is the stop until another item takes the focus; with no captions the loop sets
  // nothing.
  MakeTabStop(0);
}

bool CheckGroup::IsChecked(int index) const { return Item(index)->isChecked(); }

void CheckGroup::MakeTabStop(int index) {
  for (int i = 0; i < Count(); ++i) Item(i)->setFocusPolicy(i == index ? Qt::StrongFocus : Qt::ClickFocus);
}

bool CheckGroup::eventFilter(QObject* watched, QEvent* event) {
  const auto found = std::find(items_.begin(), items_.end(), watched);
  // Events of any object other than the items pass through unfiltered.
  if (found == items_.end()) return false;
  const int index = static_cast<int>(found - items_.begin());
  if (event->type() == QEvent::FocusIn) {
    MakeTabStop(index);
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    int step = 0;
    if (key == Qt::Key_Up || key == Qt::Key_Left) step = -1;
    if (key == Qt::Key_Down || key == Qt::Key_Right) step = +1;
    if (step != 0) {
      // Clamped at the ends: with three items, Down on index 2 gives clamp(3, 0, 2) = 2, so the
      // focus stays, yet the key is still consumed.
      const int next = std::clamp(index + step, 0, Count() - 1);
      if (next != index) Item(next)->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  // Other keys, Space included, reach the check box itself.
  return false;
}

}  // namespace tolvaro::ui
