#pragma once

#include <QTableView>
#include <vector>

#include "roster/pers_table.h"
#include "ui/models/pers_table_model.h"

namespace tolvaro::ui {

class GridFilterProxy;

// A grid bound to a PersTable for choosing a record: one row per display row,
// the given columns (hidden ones kept out of sight), centred captions, an
// indicator column marking the current row. No cell is edited and no record
// is added or deleted here. Sorting and filtering by the headers act on the
// display only. Choosing a row makes that very record current (the table's
// cursor rule first); when the table's current record changes otherwise, the
// grid's current row follows it. Whenever a filter leaves the current record
// out of sight while it shows other rows, the first shown row becomes current
// as a click on it would, once the operation at hand is over; with no row
// shown, the current record stays.
class PersGrid : public QTableView {
  Q_OBJECT

 public:
  // The table outlives the grid.
  PersGrid(const tolvaro::PersTable& table, std::vector<GridColumn> columns, QWidget* parent = nullptr);

  PersTableModel* TableModel() const { return model_; }
  GridFilterProxy* Proxy() const { return proxy_; }

  // The grid's row (display order) that shows a source row, or -1.
  int ViewRowOf(int sourceRow) const;

 signals:
  // The user chose the row of this record; whoever owns the table makes it
  // current.
  void RecordChosen(qint32 recId);

 protected:
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

 private:
  void ChooseRow(const QModelIndex& current);
  void FollowTable();
  void ChooseFirstShownRow();
  int FirstShownColumn() const;

  PersTableModel* model_;
  GridFilterProxy* proxy_;
  // The grid moves its current row itself (following the table, or off rows
  // about to go), which is no choice of a row.
  bool movingItself_ = false;
  bool firstRowPending_ = false;
};

}  // namespace tolvaro::ui
