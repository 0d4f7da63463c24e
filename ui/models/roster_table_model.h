#pragma once

#include <vector>

#include "session/roster_observer.h"
#include "session/roster_view.h"
#include "ui/models/character_rows_model.h"

namespace tolvaro::ui {

// The roster's characters as the session shows them, a row per display row
// (a new character not committed yet at its place), kept up to date change
// by change: each of the session's announced changes is bracketed with the
// model's begin and end calls, and a change the session reports as a reset
// resets the model once.
class RosterTableModel : public CharacterRowsModel, private tolvaro::RosterObserver {
  Q_OBJECT

 public:
  // The view outlives the model.
  RosterTableModel(const tolvaro::RosterView& roster, std::vector<GridColumn> columns, QObject* parent = nullptr);
  ~RosterTableModel() override;

  std::optional<int> CurrentRow() const override;

 private:
  std::size_t CharacterCount() const override { return roster_.RowCount(); }
  std::int32_t RecIdAt(std::size_t row) const override { return roster_.RecIdAt(row); }
  tolvaro::RosterValue ValueAt(std::size_t row, int field) const override { return roster_.Value(row, field); }

  void AboutToReset() override { beginResetModel(); }
  void Reset() override;
  void RowAboutToBeInserted(std::size_t row) override;
  void RowInserted(std::size_t) override { endInsertRows(); }
  void RowAboutToBeRemoved(std::size_t row) override;
  void RowRemoved(std::size_t) override { endRemoveRows(); }
  void RowChanged(std::size_t row) override;
  void CurrentChanged() override { MarkCurrent(); }

  const tolvaro::RosterView& roster_;
};

}  // namespace tolvaro::ui
