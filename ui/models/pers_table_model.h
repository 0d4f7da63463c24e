#pragma once

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "roster/pers_table.h"
#include "roster/table_observer.h"

namespace tolvaro::ui {

// One column of a grid over a PersTable.
struct GridColumn {
  QString caption;
  std::string field;  // field name as the table spells it
  int width = -1;     // pixels at 96 dpi; -1 for the view's default width
  bool shown = true;  // a hidden column stays part of the grid, out of sight
};

// A read-only item model over a PersTable: one row per display row of the
// table (committed records in order, a pending new record at its place), one
// column per GridColumn. It reads the table as it stands and brackets each of
// the table's announced changes with the model's begin and end calls; a bulk
// change that the table reports as one reset resets the model once. Rows
// carry their record's RecId (RecIdRole); the vertical header says which row
// is the table's current one (CurrentRole).
class PersTableModel : public QAbstractTableModel, private tolvaro::TableObserver {
  Q_OBJECT

 public:
  enum Role {
    RecIdRole = Qt::UserRole + 1,  // qint32, invalid for a row without one
    SortRole,                      // integer fields as numbers, text as text
    CurrentRole,                   // vertical header: true for the current row
  };

  PersTableModel(const tolvaro::PersTable& table, std::vector<GridColumn> columns, QObject* parent = nullptr);
  ~PersTableModel() override;

  const tolvaro::PersTable& Table() const { return table_; }
  const std::vector<GridColumn>& Columns() const { return columns_; }

  // The model row that shows the table's current record, if any.
  std::optional<int> CurrentRow() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The table's current record changed, or the model was reset.
  void CurrentRecordChanged();

 private:
  void TableAboutToReset() override;
  void TableReset() override;
  void RowAboutToBeInserted(std::size_t row) override;
  void RowInserted(std::size_t row) override;
  void RowAboutToBeRemoved(std::size_t row) override;
  void RowRemoved(std::size_t row) override;
  void RowChanged(std::size_t row) override;
  void FieldChanged(int field) override;
  void CurrentChanged() override;

  void ResolveFields();
  QModelIndex CurrentIndex() const;

  const tolvaro::PersTable& table_;
  std::vector<GridColumn> columns_;
  std::vector<int> fieldOfColumn_;  // table field per column, -1 when the table lacks it
  // The row whose header marks it current, followed through inserts and
  // removals, so that the mark can be taken off when another row becomes
  // current.
  QPersistentModelIndex markedRow_;
};

}  // namespace tolvaro::ui
