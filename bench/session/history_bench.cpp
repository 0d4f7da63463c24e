// Steps of the history below its bound and at it: once the bound is
// reached, every new step drops the oldest, which must cost no more than a
// step below the bound, however many steps the history holds.
//
//   ./build/release/bench/session/session_bench

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "roster/roster_rules.h"
#include "session/roster_history.h"

namespace tolvaro {
namespace {

// The same edit of one character, done and recorded as a step again and
// again: each step holds one record.
struct EditLoop {
  PersTable table{"mdPers"};
  std::string fileName;
  RosterHistory history;
  RosterRules rules{table};

  explicit EditLoop(std::size_t limit) : history((AddPersFields(table), table), fileName, limit) {
    rules.NewPers();
  }

  void Step(int value) {
    const PersTable::Cursor before = table.CursorNow();
    PersRecord removed = table.Record(0);
    rules.SetField(kM, 100.0 + value % 900);
    table.Post();
    history.AddRecordsStep(StepInfo{}, 0, {std::move(removed)}, 1, before, table.CursorNow());
  }
};

// Steps while the history is below its bound: nothing is dropped.
void BM_StepBelowTheBound(benchmark::State& state) {
  EditLoop loop(RosterHistory::kDefaultLimit);
  int value = 0;
  for (auto _ : state) loop.Step(++value);
  state.counters["held"] = static_cast<double>(loop.history.UndoCount());
}
BENCHMARK(BM_StepBelowTheBound)->Iterations(100'000);

// Steps once the history holds as many steps as the bound allows: each one
// drops the oldest.
void BM_StepAtTheBound(benchmark::State& state) {
  EditLoop filling(RosterHistory::kDefaultLimit);
  filling.Step(0);
  const std::size_t stepBytes = filling.history.Bytes();
  EditLoop loop(stepBytes * static_cast<std::size_t>(state.range(0)));
  int value = 0;
  for (int i = 0; i < state.range(0); ++i) loop.Step(++value);
  for (auto _ : state) loop.Step(++value);
  state.counters["held"] = static_cast<double>(loop.history.UndoCount());
}
BENCHMARK(BM_StepAtTheBound)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);

}  // namespace
}  // namespace tolvaro
