// The memory a load of a roster file takes: the peak resident size of a
// process that loads one file of a roster of COUNT characters (default
// 100,000) into an empty table, beyond what it held before, beside the
// file's size. Target: at most twice the file's size.
//
//   rosterfile_load_memory [COUNT]
//
// The roster and its file are made in this process; the load runs in a
// fresh one started from the same program, so that nothing the making left
// behind counts towards its peak. Linux only: the sizes come from
// /proc/self/status.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/rosterfile/bench_roster.h"
#include "roster/roster_rules.h"
#include "rosterfile/roster_file.h"
#include "tests/support/roster_test_support.h"

extern char** environ;

namespace tolvaro {
namespace {

// A size from /proc/self/status ("VmRSS", "VmHWM") in bytes.
long long StatusBytes(std::string_view key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':') {
      return std::atoll(line.c_str() + key.size() + 1) * 1024;
    }
  }
  return -1;
}

int LoadAndReport(const std::string& path) {
  PersTable table("mdPers");
  AddPersFields(table);
  RosterRules roster(table);
  const long long before = StatusBytes("VmRSS");
  {
    LoadRoster(table, path);
  }
  const long long peak = StatusBytes("VmHWM");
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const auto fileSize = static_cast<long long>(file.tellg());
  const long long used = peak - before;
  std::printf("characters %zu\nfile %.1f MiB\nload peak %.1f MiB\npeak/file %.2f\n", table.RecordCount(),
              static_cast<double>(fileSize) / (1 << 20), static_cast<double>(used) / (1 << 20),
              static_cast<double>(used) / static_cast<double>(fileSize));
  return 0;
}

int MakeFileAndMeasure(int count) {
  testing::TempFolder folder;
  const std::string path = folder.File("roster.sav");
  SaveRoster(*bench::MakeRoster(count), path);
  std::string self = "/proc/self/exe";
  std::string load = "--load";
  char* argv[] = {self.data(), load.data(), const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
    std::perror("posix_spawn");
    return 1;
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace
}  // namespace tolvaro

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--load") return tolvaro::LoadAndReport(argv[2]);
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (count <= 0) {
    std::fprintf(stderr, "usage: %s [COUNT]\n", argv[0]);
    return 2;
  }
  return tolvaro::MakeFileAndMeasure(count);
}
