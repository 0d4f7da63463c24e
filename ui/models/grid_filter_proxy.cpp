/*
 * Orders and filters a grid's rows over an unchanged source model. Each column may hold one exact
 * display-text filter, kept in filters_ and checked by filterAcceptsRow. Sorting uses the source's
 * SortRole with locale-aware comparison. Changing a filter rechecks the rows and signals the
 * header and listeners. ColumnValues lists a column's filter choices from all source rows,
 * ignoring the current filters.
 */
#include "ui/models/grid_filter_proxy.h"

#include <QCollator>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "ui/models/character_rows_model.h"

namespace tolvaro::ui {

GridFilterProxy::GridFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
  // Sorting compares the SortRole values rather than the display text, so a number can sort as a
  // number.
  setSortRole(CharacterRowsModel::SortRole);
  setSortLocaleAware(true);
}

void GridFilterProxy::SetColumnFilter(int column, std::optional<QString> value) {
  if (value) {
    filters_[column] = *value;
  } else {
    filters_.erase(column);
  }
  // Setting the same value again still rechecks the rows and emits both signals.
  invalidateRowsFilter();
  emit headerDataChanged(Qt::Horizontal, column, column);
  emit FiltersChanged();
}

void GridFilterProxy::ClearFilters() {
  // Nothing is emitted when no filter was set, so repeated clears are free.
  if (filters_.empty()) return;
  filters_.clear();
  invalidateRowsFilter();
  // Covers every column, since any of them may have lost its filter.
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  emit FiltersChanged();
}

std::optional<QString> GridFilterProxy::ColumnFilter(int column) const {
  const auto found = filters_.find(column);
  if (found == filters_.end()) return std::nullopt;
  return found->second;
}

QStringList GridFilterProxy::ColumnValues(int column) const {
  const QAbstractItemModel* source = sourceModel();
  if (source == nullptr) return {};
  struct Shown {
    QString text;
    QVariant key;  // the sort role's value: a number, a text or nothing
  };
  std::vector<Shown> values;
  std::set<QString> seen;
  const int rows = source->rowCount();
  for (int row = 0; row < rows; ++row) {
    const QModelIndex index = source->index(row, column);
    QString text = index.data(Qt::DisplayRole).toString();
    // Keeps the first row's sort key for each distinct text. Later rows with the same text are
    // skipped even if their keys differ.
    if (seen.insert(text).second) values.push_back({std::move(text), index.data(sortRole())});
  }
  QCollator collator;
  std::sort(values.begin(), values.end(), [&collator](const Shown& a, const Shown& b) {
    // Values without a sort key come first. Two without keys compare as equal.
    if (!a.key.isValid() || !b.key.isValid()) return !a.key.isValid() && b.key.isValid();
    // Two integer keys compare by value, so 9 comes before 10. Any other pair falls back to
    // collated display text, so a number against a text is ordered by its text.
    if (a.key.typeId() == QMetaType::LongLong && b.key.typeId() == QMetaType::LongLong) {
      return a.key.toLongLong() < b.key.toLongLong();
    }
    return collator.compare(a.text, b.text) < 0;
  });
  QStringList texts;
  for (Shown& value : values) texts.push_back(std::move(value.text));
  return texts;
}

bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  for (const auto& [column, value] : filters_) {
    const QModelIndex index = sourceModel()->index(sourceRow, column, sourceParent);
    // A row passes only if every filtered column shows exactly the filter's text, case included.
    if (index.data(Qt::DisplayRole).toString() != value) return false;
  }
  return true;
}

}  // namespace tolvaro::ui
