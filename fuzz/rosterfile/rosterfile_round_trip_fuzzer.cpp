// The roster file reader on inputs of any size, without the quadratic literal
// reading: a load either fails with the integer message and leaves the roster
// exactly as it was, or what it read saves and reads back with the same
// values in reverse order. The input read in pieces, as a file is read,
// gives what it gives in one block.

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_failure.h"
#include "fuzz/rosterfile/round_trip_check.h"
#include "roster/error.h"
#include "rosterfile/roster_file.h"
#include "tests/support/pers_table_with_fields.h"
#include "tests/support/piece_check.h"
#include "tests/support/table_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tolvaro::testing::PersTableWithFields table;
  table.Open();
  table.Append();
  table.Field(tolvaro::kName).SetAsString("prior");
  table.Post();
  table.Edit();
  table.Field(tolvaro::kS).SetAsFloat(3);
  const tolvaro::testing::TableSnapshot before = tolvaro::testing::Snapshot(table);
  const std::string inPieces = tolvaro::testing::DifferenceInPieces(std::string(bytes), 1 + size % 61);
  if (!inPieces.empty()) tolvaro::fuzzing::Fail(inPieces);
  try {
    tolvaro::LoadRosterText(table, bytes);
  } catch (const tolvaro::Error& e) {
    if (!std::strstr(e.what(), "' is not a valid integer value for field '")) {
      tolvaro::fuzzing::Fail(std::string("unexpected failure: ") + e.what());
    }
    if (!(tolvaro::testing::Snapshot(table) == before)) tolvaro::fuzzing::Fail("a failed load changed the roster");
    return 0;
  }
  tolvaro::fuzzing::CheckRoundTrip(table);
  return 0;
}
