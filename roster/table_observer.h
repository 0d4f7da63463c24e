#pragma once

#include <cstddef>

namespace tolvaro {

// What a bound control hears from a PersTable. Rows are display rows: the
// committed records in order, with a pending new record shown at its place.
//
// A change of the rows or of the whole table comes in a pair: the first call
// arrives while the table still stands as before, the second once the change
// is made, and nothing else comes between the two:
//   RowAboutToBeInserted(row)  ... RowInserted(row)
//   RowAboutToBeRemoved(row)   ... RowRemoved(row)
//   TableAboutToReset()        ... TableReset()
// A reset is an open, a close, a copy or a load; after it an observer rereads
// everything: open state, field list, rows, current row. While notifications
// are held back, the first change announces a reset and their release ends
// it; nothing is sent in between, and a hold without a change sends nothing.
//
// The other calls follow a change already made: RowChanged, FieldChanged,
// CurrentChanged. An observer must not change the table between the two
// calls of a pair.
class TableObserver {
 public:
  virtual ~TableObserver() = default;

  virtual void TableAboutToReset() = 0;
  virtual void TableReset() = 0;
  virtual void RowAboutToBeInserted(std::size_t row) = 0;
  virtual void RowInserted(std::size_t row) = 0;
  virtual void RowAboutToBeRemoved(std::size_t row) = 0;
  virtual void RowRemoved(std::size_t row) = 0;
  // Some value of the row changed (a post, a cancelled edit, a write).
  virtual void RowChanged(std::size_t row) = 0;
  // A field of the current record was written; reported right after the
  // RowChanged of the current row.
  virtual void FieldChanged(int field) = 0;
  virtual void CurrentChanged() = 0;
};

}  // namespace tolvaro
