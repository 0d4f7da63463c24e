/*
 * Adapts the session's RosterView to CharacterRowsModel, answering its count, RecId and value
 * queries from the view's rows. The view's notices become begin and end calls, and each one is
 * issued only once the matching about-to notice has come first.
 */
#include "ui/models/roster_table_model.h"

#include <utility>

namespace tolvaro::ui {

RosterTableModel::RosterTableModel(const tolvaro::RosterView& roster, std::vector<GridColumn> columns,
                                   QObject* parent)
    : CharacterRowsModel(std::move(columns), parent), roster_(roster) {
  // The mark is set before attaching, so the view's first notice finds it in place.
  RemarkAfterReset();
  roster_.Attach(this);
}

RosterTableModel::~RosterTableModel() { roster_.Detach(this); }

std::optional<int> RosterTableModel::CurrentRow() const {
  const auto row = roster_.CurrentRow();
  if (!row) return std::nullopt;
  return static_cast<int>(*row);
}

// Ends the reset that AboutToReset began, then marks the current row again.
void RosterTableModel::Reset() {
  endResetModel();
  RemarkAfterReset();
}

void RosterTableModel::RowAboutToBeInserted(std::size_t row) {
  const int place = static_cast<int>(row);
  beginInsertRows({}, place, place);
}

void RosterTableModel::RowAboutToBeRemoved(std::size_t row) {
  const int place = static_cast<int>(row);
  beginRemoveRows({}, place, place);
}

void RosterTableModel::RowChanged(std::size_t row) {
  // With no columns there is no cell range to announce.
  if (columnCount() == 0) return;
  const int changed = static_cast<int>(row);
  emit dataChanged(index(changed, 0), index(changed, columnCount() - 1), {Qt::DisplayRole, SortRole, RecIdRole});
}

}  // namespace tolvaro::ui
