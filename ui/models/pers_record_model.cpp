/*
 * Shows the link's current record as a two-level tree: top rows are categories, whose internal id
 * is kCategoryId, and field rows carry their category's position as internal id. The model stores
 * no values; data asks the link each time and decodes Windows-1251 text, while setData encodes an
 * entry and passes it to the link's Enter. Every notice from the link re-announces all value
 * cells, because any of them may differ.
 */
#include "ui/models/pers_record_model.h"

#include <QFont>
#include <utility>

#include "ui/models/text_codec.h"

namespace tolvaro::ui {

PersRecordModel::PersRecordModel(RecordLink& link, std::vector<PropertyCategory> categories, QObject* parent)
    : QAbstractItemModel(parent), link_(link), categories_(std::move(categories)) {
  // A new record and changed values both come down to the same update, since values are read only
  // when asked for.
  connect(&link_, &RecordLink::RecordChanged, this, &PersRecordModel::ValuesChanged);
  connect(&link_, &RecordLink::ValuesChanged, this, &PersRecordModel::ValuesChanged);
}

const PropertyRow* PersRecordModel::RowAt(const QModelIndex& index) const {
  // A category index carries kCategoryId; a field row's internal id is its category's position in
  // categories_.
  if (!index.isValid() || index.internalId() == kCategoryId) return nullptr;
  const PropertyCategory& category = categories_.at(index.internalId());
  return &category.rows.at(static_cast<std::size_t>(index.row()));
}

int PersRecordModel::TextLimit(const QModelIndex& index) const {
  const PropertyRow* row = RowAt(index);
  return row == nullptr ? 0 : RecordLink::TextLimit(row->field);
}

QModelIndex PersRecordModel::IndexOfField(int field) const {
  for (std::size_t c = 0; c < categories_.size(); ++c) {
    const std::vector<PropertyRow>& rows = categories_[c].rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // A field in the third row of the second category gives row 2, column ValueColumn, internal
      // id 1.
      if (rows[r].field == field) return createIndex(static_cast<int>(r), ValueColumn, c);
    }
  }
  return {};
}

QModelIndex PersRecordModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  // Top-level rows are categories; a child takes its parent's row, which is the category position,
  // as its id.
  if (!parent.isValid()) return createIndex(row, column, kCategoryId);
  return createIndex(row, column, static_cast<quintptr>(parent.row()));
}

QModelIndex PersRecordModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kCategoryId) return {};
  // The parent is rebuilt from the id in column 0, where a category's children hang.
  return createIndex(static_cast<int>(child.internalId()), 0, kCategoryId);
}

int PersRecordModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(categories_.size());
  // Only column 0 of a category has children; field rows and other columns have none.
  if (parent.internalId() != kCategoryId || parent.column() != 0) return 0;
  return static_cast<int>(categories_.at(static_cast<std::size_t>(parent.row())).rows.size());
}

int PersRecordModel::columnCount(const QModelIndex&) const { return ColumnCount; }

QVariant PersRecordModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const PropertyRow* row = RowAt(index);
  if (row == nullptr) {
    const PropertyCategory& category = categories_.at(static_cast<std::size_t>(index.row()));
    if (role == Qt::DisplayRole && index.column() == CaptionColumn) return category.caption;
    // Both columns of a category row use a bold font, whatever the column.
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  if (index.column() == CaptionColumn) {
    if (role == Qt::DisplayRole) return row->caption;
    return {};
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // With no current record the value column is empty, not invalid.
  if (!link_.HasRecord()) return QString();
  const tolvaro::RosterValue value = link_.Value(row->field);
  // Spin editors get the number itself, and an invalid QVariant when the value is null; every
  // other case shows the field's text.
  if (role == Qt::EditRole && row->editor == PropertyRow::Editor::Spin) {
    return value.isNull ? QVariant() : QVariant(value.number);
  }
  return FromCp1251(link_.Text(row->field));
}

bool PersRecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const PropertyRow* row = RowAt(index);
  if (row == nullptr || role != Qt::EditRole || index.column() != ValueColumn || !link_.HasRecord()) return false;
  switch (row->editor) {
    case PropertyRow::Editor::Text: {
      // The text goes over as a QByteArray, which is what sends Enter down its text branch; spin
      // rows pass an int instead.
      const std::string text = ToCp1251(value.toString());
      return link_.Enter(row->field, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    case PropertyRow::Editor::Spin:
      return link_.Enter(row->field, value.toInt());
    case PropertyRow::Editor::Display:
      return false;
  }
  return false;
}

Qt::ItemFlags PersRecordModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const PropertyRow* row = RowAt(index);
  if (row == nullptr) return Qt::ItemIsEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (index.column() == ValueColumn) {
    flags |= Qt::ItemIsSelectable;
    // A value cell is editable only while a record exists and its editor is not Display, which
    // matches what setData accepts.
    if (row->editor != PropertyRow::Editor::Display && link_.HasRecord()) flags |= Qt::ItemIsEditable;
  }
  return flags;
}

void PersRecordModel::ValuesChanged() {
  // For each category, one signal covers its value cells from the first row to the last; a
  // category without rows is skipped so that no index of row -1 is made.
  for (int c = 0; c < static_cast<int>(categories_.size()); ++c) {
    const QModelIndex category = index(c, 0);
    const int rows = rowCount(category);
    if (rows > 0) emit dataChanged(index(0, ValueColumn, category), index(rows - 1, ValueColumn, category));
  }
}

}  // namespace tolvaro::ui
