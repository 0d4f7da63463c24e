// Feeds small inputs to the roster file reader and checks that it agrees with
// the literal reading of the format (same table, or same message with the
// table left as it was), and that whatever it read saves without refusal and
// reads back with the same values in reverse order. The literal reading is
// quadratic, so larger inputs are left to the round-trip target.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_failure.h"
#include "fuzz/rosterfile/round_trip_check.h"
#include "roster/error.h"
#include "rosterfile/roster_file.h"
#include "tests/support/differential_check.h"

namespace {

constexpr std::size_t kLargestLiteralInput = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargestLiteralInput) return -1;  // not worth keeping in the corpus
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string difference = tolvaro::testing::DifferenceFromLiteral(bytes);
  if (!difference.empty()) tolvaro::fuzzing::Fail(difference);
  tolvaro::testing::PersTableWithFields loaded;
  try {
    tolvaro::LoadRosterText(loaded, bytes);
  } catch (const tolvaro::Error&) {
    return 0;
  }
  tolvaro::fuzzing::CheckRoundTrip(loaded);
  return 0;
}
