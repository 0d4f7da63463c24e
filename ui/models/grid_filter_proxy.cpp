#include "ui/models/grid_filter_proxy.h"

#include <QCollator>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "ui/models/character_rows_model.h"

namespace tolvaro::ui {

GridFilterProxy::GridFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
  setSortRole(CharacterRowsModel::SortRole);
  setSortLocaleAware(true);
}

void GridFilterProxy::SetColumnFilter(int column, std::optional<QString> value) {
  if (value) {
    filters_[column] = *value;
  } else {
    filters_.erase(column);
  }
  invalidateRowsFilter();
  emit headerDataChanged(Qt::Horizontal, column, column);
  emit FiltersChanged();
}

void GridFilterProxy::ClearFilters() {
  if (filters_.empty()) return;
  filters_.clear();
  invalidateRowsFilter();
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
  // Each shown text once; a column holds numbers or texts, which its first
  // value not empty tells.
  QStringList texts;
  QSet<QString> seen;
  const int rows = source->rowCount();
  seen.reserve(rows);
  std::optional<bool> numbers;
  for (int row = 0; row < rows; ++row) {
    const QModelIndex index = source->index(row, column);
    QString text = index.data(Qt::DisplayRole).toString();
    if (seen.contains(text)) continue;
    seen.insert(text);
    if (!numbers && !text.isEmpty()) numbers = index.data(sortRole()).typeId() == QMetaType::LongLong;
    texts.push_back(std::move(text));
  }
  // The empty value first, then numbers by value and texts in the locale's
  // order, each text compared by its collation key: a roster of 100,000
  // names makes some two million comparisons.
  std::vector<std::size_t> order(static_cast<std::size_t>(texts.size()));
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto text = [&texts](std::size_t at) -> const QString& { return texts[static_cast<qsizetype>(at)]; };
  const auto emptyFirst = [&text](std::size_t a, std::size_t b) { return text(a).isEmpty() && !text(b).isEmpty(); };
  if (numbers.value_or(false)) {
    std::vector<qlonglong> values;
    values.reserve(order.size());
    for (const QString& value : std::as_const(texts)) values.push_back(value.toLongLong());
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (text(a).isEmpty() || text(b).isEmpty()) return emptyFirst(a, b);
      return values[a] < values[b];
    });
  } else {
    QCollator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(order.size());
    for (const QString& value : std::as_const(texts)) keys.push_back(collator.sortKey(value));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (text(a).isEmpty() || text(b).isEmpty()) return emptyFirst(a, b);
      return keys[a].compare(keys[b]) < 0;
    });
  }
  QStringList sorted;
  sorted.reserve(texts.size());
  for (std::size_t at : order) sorted.push_back(text(at));
  return sorted;
}

bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  for (const auto& [column, value] : filters_) {
    const QModelIndex index = sourceModel()->index(sourceRow, column, sourceParent);
    if (index.data(Qt::DisplayRole).toString() != value) return false;
  }
  return true;
}

}  // namespace tolvaro::ui
