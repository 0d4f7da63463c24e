/*
 * Answers a snapshot's questions from the rows it shares with the session. A snapshot made by the
 * default constructor holds no rows and reads as an empty list with no current row.
 */
#include "session/duel_list_snapshot.h"

#include <utility>

#include "session/roster_rows.h"

namespace tolvaro {

DuelListSnapshot::DuelListSnapshot() = default;
DuelListSnapshot::~DuelListSnapshot() = default;
DuelListSnapshot::DuelListSnapshot(const DuelListSnapshot&) = default;
DuelListSnapshot& DuelListSnapshot::operator=(const DuelListSnapshot&) = default;

DuelListSnapshot::DuelListSnapshot(std::shared_ptr<const Rows> rows) : rows_(std::move(rows)) {}

bool DuelListSnapshot::HasCharacterFields() const { return rows_ != nullptr && rows_->hasCharacterFields; }

std::size_t DuelListSnapshot::RowCount() const { return rows_ ? rows_->records->size() : 0; }

std::optional<std::size_t> DuelListSnapshot::CurrentRow() const {
  if (!rows_) return std::nullopt;
  return rows_->current;
}

// No check here: the snapshot must hold rows and row must be below RowCount().
std::int32_t DuelListSnapshot::RecIdAt(std::size_t row) const { return (*rows_->records)[row][kRecId].number; }

RosterValue DuelListSnapshot::Value(std::size_t row, int field) const {
  // A list without the character fields gives null for any row, before the row is looked at.
  if (!HasCharacterFields()) return {};
  return ValueOf((*rows_->records)[row], field);
}

}  // namespace tolvaro
