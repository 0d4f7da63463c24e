#pragma once

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "session/roster_value.h"
#include "ui/models/grid_column.h"

namespace tolvaro::ui {

// A read-only item model of characters for a grid: one row per character,
// one column per GridColumn. Rows carry their character's RecId (RecIdRole),
// integer fields sort as numbers (SortRole), and the vertical header says
// which row holds the current character (CurrentRole). Subclasses say where
// the characters come from.
class CharacterRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Role {
    RecIdRole = Qt::UserRole + 1,  // qint32
    SortRole,                      // integer fields as numbers, text as text
    CurrentRole,                   // vertical header: true for the current row
  };

  explicit CharacterRowsModel(std::vector<GridColumn> columns, QObject* parent = nullptr);

  const std::vector<GridColumn>& Columns() const { return columns_; }

  // The row of the current character, if any.
  virtual std::optional<int> CurrentRow() const = 0;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // Another character became current, or the model was reset.
  void CurrentRecordChanged();

 protected:
  virtual std::size_t CharacterCount() const = 0;
  virtual std::int32_t RecIdAt(std::size_t row) const = 0;
  virtual tolvaro::RosterValue ValueAt(std::size_t row, int field) const = 0;

  // Moves the mark of the current character to the row that holds it now,
  // and says so.
  void MarkCurrent();
  // After a reset: the mark stands on the current row, whatever it was.
  void RemarkAfterReset();

 private:
  std::vector<GridColumn> columns_;
  // The row whose header marks it current, followed through inserts and
  // removals, so that the mark can be taken off when another row becomes
  // current.
  QPersistentModelIndex markedRow_;
};

}  // namespace tolvaro::ui
