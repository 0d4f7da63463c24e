#pragma once

#include <optional>
#include <vector>

#include "session/duel_list_snapshot.h"
#include "ui/models/character_rows_model.h"

namespace tolvaro::ui {

// A duel list as its last refill left it: the model owns a snapshot of the
// list and swaps it whole for the next. The current row is the list's
// current character, which the user chooses in the grid.
class DuelListModel : public CharacterRowsModel {
  Q_OBJECT

 public:
  explicit DuelListModel(std::vector<GridColumn> columns, QObject* parent = nullptr);

  // Shows snapshot instead of what the model held, its current row as it was
  // when taken.
  void Show(tolvaro::DuelListSnapshot snapshot);
  // The character of this row became the list's current one.
  void SetCurrentRow(int row);

  std::optional<int> CurrentRow() const override { return current_; }

 private:
  std::size_t CharacterCount() const override { return snapshot_.RowCount(); }
  std::int32_t RecIdAt(std::size_t row) const override { return snapshot_.RecIdAt(row); }
  tolvaro::RosterValue ValueAt(std::size_t row, int field) const override { return snapshot_.Value(row, field); }

  tolvaro::DuelListSnapshot snapshot_;
  std::optional<int> current_;
};

}  // namespace tolvaro::ui
