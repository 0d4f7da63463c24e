/*
 * Feeds a character grid from a duel list snapshot. Show swaps the whole snapshot inside a model
 * reset and takes its current row. SetCurrentRow only moves the current mark.
 */
#include "ui/models/duel_list_model.h"

#include <utility>

namespace tolvaro::ui {

DuelListModel::DuelListModel(std::vector<GridColumn> columns, QObject* parent)
    : CharacterRowsModel(std::move(columns), parent) {}

void DuelListModel::Show(tolvaro::DuelListSnapshot snapshot) {
  beginResetModel();
  snapshot_ = std::move(snapshot);
  const auto row = snapshot_.CurrentRow();
  current_ = row ? std::optional<int>(static_cast<int>(*row)) : std::nullopt;
  endResetModel();
  RemarkAfterReset();
}

void DuelListModel::SetCurrentRow(int row) {
  // Rows outside the grid and the row already current are ignored, so MarkCurrent runs only on a
  // real change.
  if (row < 0 || row >= rowCount() || current_ == row) return;
  current_ = row;
  MarkCurrent();
}

}  // namespace tolvaro::ui
