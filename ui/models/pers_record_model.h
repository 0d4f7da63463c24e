#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <optional>
#include <vector>

#include "ui/models/record_link.h"

namespace tolvaro::ui {

// The range and steps of a field's spin editor.
struct SpinRange {
  int minimum = 0;
  int maximum = 0;
  int step = 1;
  int largeStep = 1;
};

// How one row of a property grid edits its field.
struct PropertyRow {
  enum class Editor { Text, Spin, Display };

  QString caption;
  int field = 0;  // position of the field in the table
  Editor editor = Editor::Display;
  SpinRange range;  // of a Spin row
};

struct PropertyCategory {
  QString caption;
  std::vector<PropertyRow> rows;
};

// The current record of a PersTable, reached through its data link, as a
// two-level tree: categories, and under each its rows with a caption column
// and a value column. It shows nothing while the table has no current record
// and cannot move to another record. setData is the finished entry of an
// editor: it goes to the link, which shows a refusal; setData then gives
// false, and never throws.
class PersRecordModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Column { CaptionColumn, ValueColumn, ColumnCount };

  // The link outlives the model.
  PersRecordModel(RecordLink& link, std::vector<PropertyCategory> categories, QObject* parent = nullptr);

  // The row behind an index of a field row, or none for a category.
  const PropertyRow* RowAt(const QModelIndex& index) const;
  // How many characters the field of a text row keeps.
  int TextLimit(const QModelIndex& index) const;
  // The value column's index of a field's row.
  QModelIndex IndexOfField(int field) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Text rows take a QString, spin rows an int.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  static constexpr quintptr kCategoryId = ~quintptr{0};

  void ValuesChanged();

  RecordLink& link_;
  std::vector<PropertyCategory> categories_;
};

}  // namespace tolvaro::ui
