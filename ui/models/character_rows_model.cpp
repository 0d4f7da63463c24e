/*
 * Serves the subclass's characters to views, turning each RosterValue into display text, a sort
 * key or an alignment. It keeps the vertical header's mark on the current row. Subclasses call
 * MarkCurrent when the current character moves and RemarkAfterReset after a reset; both emit
 * CurrentRecordChanged.
 */
#include "ui/models/character_rows_model.h"

#include <utility>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

CharacterRowsModel::CharacterRowsModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

int CharacterRowsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent would be an item's child, and the table is flat, so it has none.
  return parent.isValid() ? 0 : static_cast<int>(CharacterCount());
}

int CharacterRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant CharacterRowsModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const auto row = static_cast<std::size_t>(index.row());
  // RecIdRole needs only the row, so it is answered before any value is read.
  if (role == RecIdRole) return QVariant(static_cast<qint32>(RecIdAt(row)));
  const tolvaro::RosterValue value = ValueAt(row, columns_[static_cast<std::size_t>(index.column())].field);
  switch (role) {
    case Qt::DisplayRole:
      // A null value shows as empty text; under SortRole it gives an invalid QVariant.
      if (value.isNull) return QString();
      return value.isNumber ? QString::number(value.number) : FromCp1251(value.text);
    case SortRole:
      if (value.isNull) return {};
      return value.isNumber ? QVariant(static_cast<qlonglong>(value.number)) : QVariant(FromCp1251(value.text));
    case Qt::TextAlignmentRole:
      // Number values align right, all others left.
      return QVariant::fromValue(Qt::AlignVCenter | (value.isNumber ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return {};
  }
}

QVariant CharacterRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
  }
  if (section < 0 || section >= rowCount()) return {};
  // Compares the optional with the section: with no current row this is false for every section,
  // and with current row 3 only section 3 gives true.
  if (role == CurrentRole) return CurrentRow() == section;
  // An empty string replaces the row numbers the base class would show.
  if (role == Qt::DisplayRole) return QString();
  return {};
}

Qt::ItemFlags CharacterRowsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CharacterRowsModel::MarkCurrent() {
  // before is taken ahead of the change, so the old row and the new row each get headerDataChanged
  // and the mark is repainted off one and onto the other. CurrentRecordChanged is emitted even
  // when the row stays the same.
  const QPersistentModelIndex before = markedRow_;
  const std::optional<int> row = CurrentRow();
  markedRow_ = row ? index(*row, 0) : QModelIndex();
  if (before != markedRow_) {
    if (before.isValid()) emit headerDataChanged(Qt::Vertical, before.row(), before.row());
    if (markedRow_.isValid()) emit headerDataChanged(Qt::Vertical, markedRow_.row(), markedRow_.row());
  }
  emit CurrentRecordChanged();
}

void CharacterRowsModel::RemarkAfterReset() {
  // After a reset the old persistent index is no longer valid, so there is no old row to signal,
  // and views reread the headers on a reset anyway.
  const std::optional<int> row = CurrentRow();
  markedRow_ = row ? index(*row, 0) : QModelIndex();
  emit CurrentRecordChanged();
}

}  // namespace tolvaro::ui
