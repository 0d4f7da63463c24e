// Save and load of rosters of 1,000 to 100,000 characters, each beside its
// floor on the same file: for a load, reading the file into memory and
// finding every "<" once; for a save, writing the same bytes into an
// existing file and syncing it to the disk, as a save syncs its file, and
// the floor of a save that replaces its file whole: the same bytes into a
// new file beside it, synced, renamed over it, and the folder synced. The
// literal reading of the format runs on 10,000 characters to show what a
// linear reader saves. The text alone, made from the roster or read into
// it without any file, shows what the formatting and the parsing cost
// beside the disk and the system calls. The peak memory of a load is
// measured apart, by rosterfile_load_memory (load_memory.cpp).

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench/rosterfile/bench_roster.h"
#include "bench/rosterfile/whole_file.h"
#include "roster/pers_record.h"
#include "rosterfile/roster_file.h"
#include "tests/support/literal_reader.h"
#include "tests/support/pers_table_with_fields.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

// The benchmark's files, removed at exit.
testing::TempFolder& Folder() {
  static testing::TempFolder folder;
  return folder;
}

// The roster of count characters and its file, made once per size.
struct Fixture {
  std::unique_ptr<PersTable> table;
  std::string path;
  std::string bytes;
};

Fixture& FixtureFor(int count) {
  static std::map<int, Fixture> fixtures;
  Fixture& fixture = fixtures[count];
  if (!fixture.table) {
    fixture.table = bench::MakeRoster(count);
    fixture.path = Folder().File("roster" + std::to_string(count) + ".sav");
    SaveRoster(*fixture.table, fixture.path);
    fixture.bytes = bench::ReadWholeFile(fixture.path);
  }
  return fixture;
}

void BM_Save(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  const std::string path = Folder().File("save.sav");
  for (auto _ : state) SaveRoster(*fixture.table, path);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

void BM_SaveFloor(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  const std::string path = Folder().File("floor.sav");
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, fixture.bytes.data(), fixture.bytes.size()) != static_cast<ssize_t>(fixture.bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

void BM_ReplaceFloor(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  const std::string path = Folder().File("replace.sav");
  const std::string temporary = Folder().File(".replace.sav.tmp");
  const std::string folder = Folder().Path().string();
  for (auto _ : state) {
    const auto size = static_cast<ssize_t>(fixture.bytes.size());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, fixture.bytes.data(), fixture.bytes.size()) == size && ::fsync(fd) == 0;
    if ((fd >= 0 && ::close(fd) != 0) || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
      state.SkipWithError("replace failed");
      break;
    }
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0 || ::fsync(directory) != 0 || ::close(directory) != 0) {
      state.SkipWithError("folder sync failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

// The roster that a load of count characters replaces. It lives across the
// benchmark's runs, as the window's roster lives across loads: made afresh
// for each run, it would have each run's first loads wait for the system to
// hand the process fresh memory, as the memory of the rosters of the run
// before has gone back to it.
struct LoadTarget {
  testing::PersTableWithFields table;
};

LoadTarget& LoadTargetFor(int count) {
  static std::map<int, LoadTarget> targets;
  return targets[count];
}

void BM_Load(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  LoadTarget& target = LoadTargetFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    LoadRoster(target.table, fixture.path);
  }
  if (target.table.RecordCount() != fixture.table->RecordCount()) state.SkipWithError("records lost");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

// The bytes are read into the same block every time: a block of the file's
// size made afresh costs as much as the file again when the allocator has
// none free and maps new pages, so the floor would hang on what ran before.
void BM_LoadFloor(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  std::string bytes(fixture.bytes.size() + 1, '\0');
  for (auto _ : state) {
    const int fd = ::open(fixture.path.c_str(), O_RDONLY | O_CLOEXEC);
    bool failed = fd < 0;
    std::size_t size = 0;
    while (!failed) {
      const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
      if (got <= 0) {
        failed = got < 0;
        break;
      }
      size += static_cast<std::size_t>(got);
    }
    if ((fd >= 0 && ::close(fd) != 0) || failed || size != fixture.bytes.size()) {
      state.SkipWithError("read failed");
      break;
    }
    std::size_t found = 0;
    const char* const end = bytes.data() + size;
    for (const char* p = bytes.data(); (p = static_cast<const char*>(std::memchr(p, '<', end - p))) != nullptr; ++p) {
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

// The roster's text made in memory: the formatting without the file.
void BM_SaveText(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SaveRosterText(*fixture.table).size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

// The file's bytes, already in memory, read into the roster: the parsing
// and the table's records without the file.
void BM_LoadText(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  LoadTarget& target = LoadTargetFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    LoadRosterText(target.table, fixture.bytes);
  }
  if (target.table.RecordCount() != fixture.table->RecordCount()) state.SkipWithError("records lost");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

void BM_LiteralLoad(benchmark::State& state) {
  Fixture& fixture = FixtureFor(static_cast<int>(state.range(0)));
  PersTable table("mdPers");
  AddPersFields(table);
  for (auto _ : state) {
    const std::string bytes = bench::ReadWholeFile(fixture.path);
    testing::LiteralLoadRosterText(table, bytes);
  }
  if (table.RecordCount() != fixture.table->RecordCount()) state.SkipWithError("records lost");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fixture.bytes.size()));
}

// One record of count pairs, the case in which the literal reading copies
// the rest of the record once per pair; the reader stays linear.
void BM_LoadOneLongRecord(benchmark::State& state) {
  std::string text = "<R>";
  for (std::int64_t i = 0; i < state.range(0); ++i) text += "<F>Name</F><V>" + std::to_string(i) + "</V>";
  text += "</R>";
  PersTable table("mdPers");
  AddPersFields(table);
  for (auto _ : state) LoadRosterText(table, text);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// Wall-clock time throughout: a save waits for the disk, and that wait is
// what its user waits for too.
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplaceFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveText)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadText)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadOneLongRecord)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiteralLoad)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tolvaro
