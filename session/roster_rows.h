#pragma once

#include <memory>
#include <optional>

#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "session/duel_list_snapshot.h"
#include "session/roster_value.h"

namespace tolvaro {

// A character field's value of a record as a reader sees it.
RosterValue ValueOf(const PersRecord& record, int field);

// What a duel list snapshot holds: the list's records, shared with the list.
struct DuelListSnapshot::Rows {
  std::shared_ptr<const PersTable::Records> records;
  bool hasCharacterFields = false;
  std::optional<std::size_t> current;
};

}  // namespace tolvaro
