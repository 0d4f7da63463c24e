#pragma once

#include <string>

#include "fuzz/fuzz_failure.h"
#include "roster/error.h"
#include "roster/pers_record.h"
#include "rosterfile/roster_file.h"
#include "tests/support/pers_table_with_fields.h"

namespace tolvaro::fuzzing {

// Values of two tables' rows agree, a null text counting as the empty text
// (the file writes both alike); RecId is renumbered by every load.
inline bool SameValues(const PersTable& a, std::size_t rowA, const PersTable& b, std::size_t rowB) {
  const PersRecord& x = a.Row(rowA);
  const PersRecord& y = b.Row(rowB);
  for (int field = kLogin; field < kPersFieldCount; ++field) {
    const auto& u = x[static_cast<std::size_t>(field)];
    const auto& v = y[static_cast<std::size_t>(field)];
    if (a.Def(field).kind == FieldKind::Text ? u.text != v.text : !(u == v)) return false;
  }
  return true;
}

// What a load read saves without refusal and reads back with the same values
// in reverse order.
inline void CheckRoundTrip(PersTable& loaded) {
  const std::string saved = SaveRosterText(loaded);
  testing::PersTableWithFields again;
  LoadRosterText(again, saved);
  const std::size_t count = loaded.RecordCount();
  if (again.RecordCount() != count) Fail("round trip changed the number of records:\n" + saved);
  for (std::size_t row = 0; row < count; ++row) {
    if (!SameValues(loaded, row, again, count - 1 - row)) Fail("round trip changed a record:\n" + saved);
  }
}

}  // namespace tolvaro::fuzzing
