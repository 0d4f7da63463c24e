/*
 * Serves a PersTable as a flat read-only grid, reading each cell from the table at the moment a
 * view asks. At construction and after every reset, the columns' field names are resolved to the
 * table's field positions. As a TableObserver it turns each announced insert, removal and reset
 * into the matching begin and end calls. markedRow_ follows the row marked current so that both
 * the old and the new row's headers can be repainted when the current record moves.
 */
#include "ui/models/pers_table_model.h"

#include <utility>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

using tolvaro::FieldKind;
using tolvaro::FieldValue;

PersTableModel::PersTableModel(const tolvaro::PersTable& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
  // Fields are resolved and the mark set before attaching, so the table's first notice reaches a
  // model that is ready.
  ResolveFields();
  markedRow_ = CurrentIndex();
  table_.Attach(this);
}

// Detaching keeps the table from calling into a model that no longer exists.
PersTableModel::~PersTableModel() { table_.Detach(this); }

void PersTableModel::ResolveFields() {
  fieldOfColumn_.clear();
  // A name the table lacks resolves to -1, and that column then shows nothing.
  for (const GridColumn& column : columns_) fieldOfColumn_.push_back(table_.FieldIndex(column.field));
}

std::optional<int> PersTableModel::CurrentRow() const {
  const auto row = table_.CurrentRow();
  if (!row) return std::nullopt;
  return static_cast<int>(*row);
}

QModelIndex PersTableModel::CurrentIndex() const {
  const std::optional<int> row = CurrentRow();
  return row ? index(*row, 0) : QModelIndex();
}

int PersTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.RowCount());
}

int PersTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant PersTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const tolvaro::PersRecord& record = table_.Row(static_cast<std::size_t>(index.row()));
  if (role == RecIdRole) {
    // RecId is field 0 of every record; a null one gives an invalid QVariant.
    const FieldValue& recId = record.at(0);
    return recId.isNull ? QVariant() : QVariant(static_cast<qint32>(recId.number));
  }
  const int field = fieldOfColumn_[static_cast<std::size_t>(index.column())];
  // An unresolved field (-1) or one past the record's end gives no value for any role.
  if (field < 0 || static_cast<std::size_t>(field) >= record.size()) return {};
  const FieldValue& value = record.at(static_cast<std::size_t>(field));
  const bool integer = table_.Def(field).kind == FieldKind::Integer;
  switch (role) {
    case Qt::DisplayRole:
      if (value.isNull) return QString();
      return integer ? QString::number(value.number) : FromCp1251(value.text);
    case SortRole:
      if (value.isNull) return {};
      // Integers sort as qlonglong, so 50 comes before 100, which compared as text it would not.
      return integer ? QVariant(static_cast<qlonglong>(value.number)) : QVariant(FromCp1251(value.text));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | (integer ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return {};
  }
}

QVariant PersTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
  }
  if (section < 0 || section >= rowCount()) return {};
  // Compares the optional with the row: true only when a current row exists and it is this one.
  if (role == CurrentRole) return CurrentRow() == section;
  // An empty label keeps the header from showing row numbers.
  if (role == Qt::DisplayRole) return QString();
  return {};
}

Qt::ItemFlags PersTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void PersTableModel::TableAboutToReset() { beginResetModel(); }

// The table's fields may have moved, so they are resolved again. The mark is recomputed only after
// endResetModel, because a reset invalidates persistent indexes and index() needs the new row
// count.
void PersTableModel::TableReset() {
  ResolveFields();
  endResetModel();
  markedRow_ = CurrentIndex();
  emit CurrentRecordChanged();
}

void PersTableModel::RowAboutToBeInserted(std::size_t row) {
  const int place = static_cast<int>(row);
  beginInsertRows({}, place, place);
}

void PersTableModel::RowInserted(std::size_t) { endInsertRows(); }

void PersTableModel::RowAboutToBeRemoved(std::size_t row) {
  const int place = static_cast<int>(row);
  beginRemoveRows({}, place, place);
}

void PersTableModel::RowRemoved(std::size_t) { endRemoveRows(); }

void PersTableModel::RowChanged(std::size_t row) {
  const int changed = static_cast<int>(row);
  // With no columns, index(changed, -1) would be invalid, so nothing is announced.
  if (columns_.empty()) return;
  emit dataChanged(index(changed, 0), index(changed, columnCount() - 1), {Qt::DisplayRole, SortRole, RecIdRole});
}

void PersTableModel::FieldChanged(int) {
  // The RowChanged of the current row, which comes first, told the views.
}

void PersTableModel::CurrentChanged() {
  // When the current record moves from row 3 to row 5, the headers of both rows are repainted;
  // CurrentRecordChanged is emitted even if the row stays the same.
  const QPersistentModelIndex before = markedRow_;
  markedRow_ = CurrentIndex();
  if (before != markedRow_) {
    if (before.isValid()) emit headerDataChanged(Qt::Vertical, before.row(), before.row());
    if (markedRow_.isValid()) emit headerDataChanged(Qt::Vertical, markedRow_.row(), markedRow_.row());
  }
  emit CurrentRecordChanged();
}

}  // namespace tolvaro::ui
