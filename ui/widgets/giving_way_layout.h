#pragma once

#include <QLayout>
#include <QList>

namespace tolvaro::ui {

// A column of two widgets, one above the other: the upper one (a property
// grid) and the lower one (a description box). The lower keeps its maximum
// height while the upper can have all the height it asks for (its size
// hint); where the column is too short for both, the lower gives way, down to
// its minimum height, before the upper gets less than it asks for and has to
// scroll. Height beyond what both ask for goes to the upper.
class GivingWayLayout : public QLayout {
 public:
  // The parent gets the layout.
  GivingWayLayout(QWidget* parent, QWidget* upper, QWidget* lower);
  ~GivingWayLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return Qt::Vertical; }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& area) override;

 private:
  // The lower item's height beside an upper item in a column this high.
  int LowerHeight(int columnHeight) const;

  QList<QLayoutItem*> items_;  // the upper, then the lower
};

}  // namespace tolvaro::ui
