#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <optional>

class QLineEdit;
class QListView;
class QSortFilterProxyModel;

namespace tolvaro::ui {

class FilterValues;

// The value list of a grid column's header filter, as a spreadsheet's: a
// search field over the list of "(Все)" and the column's values ("(Пустые)"
// for the empty one), the value that filters now ticked. Typing narrows the
// list to the values that hold what is typed, in any letter case; "(Все)"
// stays. The arrow keys and Page Up and Down move in the list, Enter or a
// click chooses, Escape or a click elsewhere closes it with nothing chosen.
// However many values there are, the list stays within the screen and
// scrolls; it asks nothing of a value beyond its text, so that it opens at
// once on any number of them.
class FilterValueList : public QFrame {
  Q_OBJECT

 public:
  // values: the column's values, each once, in their order; current: the
  // value that filters now, none for all.
  FilterValueList(const QStringList& values, const std::optional<QString>& current, QWidget* parent);

  // Shows the list as a popup below the area of the screen given (a header
  // section), at least as wide as it, or above it where the screen has more
  // room there; it takes the keyboard and closes itself once done.
  void Popup(const QRect& anchor);

  // The list of what the search shows.
  QListView* Values() const { return values_; }

 signals:
  // A value was chosen: the one to filter by, or none for all. Emitted once
  // the list has closed.
  void Chosen(const std::optional<QString>& value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search(const QString& text);
  void Choose(const QModelIndex& shown);

  FilterValues* model_;
  QSortFilterProxyModel* shown_;
  QLineEdit* search_;
  QListView* values_;
};

}  // namespace tolvaro::ui
