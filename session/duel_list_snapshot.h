#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "session/roster_value.h"

namespace tolvaro {

// A duel list as it stood when it was taken: its characters in order, each
// with its RecId, and the one that was current. It never changes; a refill
// of the lists makes new ones. Taking one copies nothing: it shares the
// list's records.
class DuelListSnapshot {
 public:
  // A list that was never filled: no character fields, no characters.
  DuelListSnapshot();
  ~DuelListSnapshot();
  DuelListSnapshot(const DuelListSnapshot&);
  DuelListSnapshot& operator=(const DuelListSnapshot&);

  bool HasCharacterFields() const;
  std::size_t RowCount() const;
  std::optional<std::size_t> CurrentRow() const;
  std::int32_t RecIdAt(std::size_t row) const;
  // A character field's value; null for a list without the character fields.
  RosterValue Value(std::size_t row, int field) const;

  struct Rows;  // what the session shares with the snapshot
  explicit DuelListSnapshot(std::shared_ptr<const Rows> rows);

 private:
  std::shared_ptr<const Rows> rows_;
};

}  // namespace tolvaro
