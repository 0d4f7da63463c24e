// A process killed at any point of the save of a large roster: the file
// holds the old roster or the new one, never a part of either, and where the
// file system makes unnamed files nothing else is left in the folder.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "tests/rosterfile/interrupted_save_rosters.h"
#include "tests/rosterfile/new_file_support.h"

namespace tolvaro {
namespace {

using testing::IsTemporaryName;
using testing::ReadFileBytes;
using testing::SavedRoster;
using testing::SaveAsTheWindowDoes;
using testing::SaveThroughANamedFile;
using testing::SaveWay;
using testing::TakesUnnamedFiles;
using testing::TempFolder;
using testing::WriteFileBytes;

constexpr int kKills = 24;
constexpr std::uint32_t kKillSeed = 20;

struct InterruptedSaveCase {
  const char* description;
  SaveWay save;
  bool unnamed;  // the new file has no name until it is complete
};

void PrintTo(const InterruptedSaveCase& c, std::ostream* out) { *out << c.description; }

class InterruptedSave : public ::testing::TestWithParam<InterruptedSaveCase> {
 protected:
  static void SetUpTestSuite() {
    first_ = new SavedRoster('a');
    second_ = new SavedRoster('b');
  }
  static void TearDownTestSuite() {
    delete first_;
    delete second_;
  }

  void SetUp() override {
    if (GetParam().unnamed && !TakesUnnamedFiles(folder_.Path())) {
      GTEST_SKIP() << "the temporary folder's file system makes no unnamed files";
    }
  }

  // Starts a child that saves the roster that the target does not hold and
  // then the other, round after round, until it is killed; so every save
  // changes the file.
  pid_t StartSaving(bool targetHoldsFirst) const {
    const pid_t child = ::fork();
    if (child == 0) {
      try {
        for (bool first = !targetHoldsFirst;; first = !first) GetParam().save(first ? *first_ : *second_, target_);
      } catch (...) {
      }
      ::_exit(1);
    }
    return child;
  }

  static SavedRoster* first_;
  static SavedRoster* second_;
  TempFolder folder_;
  std::string target_ = folder_.File("roster.sav");
};

SavedRoster* InterruptedSave::first_ = nullptr;
SavedRoster* InterruptedSave::second_ = nullptr;

TEST_P(InterruptedSave, LeavesOneRosterWhole) {
  const std::string& first = first_->bytes;
  const std::string& second = second_->bytes;
  ASSERT_GT(first.size(), std::size_t{2} << 20);
  WriteFileBytes(target_, first);

  // Two saves here leave the first roster in place. Their time only spreads
  // the kills over the child's first two saves: it decides where each kill
  // lands and nothing else.
  const auto started = std::chrono::steady_clock::now();
  GetParam().save(*second_, target_);
  GetParam().save(*first_, target_);
  const auto twoSaves = std::chrono::steady_clock::now() - started;
  std::mt19937 random(kKillSeed);
  std::uniform_int_distribution<std::int64_t> delay(
      0, std::chrono::duration_cast<std::chrono::microseconds>(twoSaves).count());

  bool holdsFirst = true;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = StartSaving(holdsFirst);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "a save failed in the child";

    const std::string content = ReadFileBytes(target_);
    ASSERT_TRUE(content == first || content == second)
        << "kill " << kill << ": the file holds " << content.size() << " bytes of neither roster";
    holdsFirst = content == first;
    for (const std::string& name : folder_.Names()) {
      if (name == "roster.sav") continue;
      EXPECT_TRUE(IsTemporaryName(name)) << name;
      if (GetParam().unnamed) {
        // Only a kill between the link of the complete new file to its
        // hidden name and the rename leaves a file: the roster that was to
        // replace the one in place.
        const std::string& replacing = holdsFirst ? second : first;
        EXPECT_TRUE(ReadFileBytes(folder_.File(name)) == replacing) << "kill " << kill << " left part of a file";
      }
      std::filesystem::remove(folder_.File(name));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    NewFiles, InterruptedSave,
    ::testing::Values(InterruptedSaveCase{"SaveRoster", SaveAsTheWindowDoes, true},
                      InterruptedSaveCase{"NamedNewFile", SaveThroughANamedFile, false}),
    [](const ::testing::TestParamInfo<InterruptedSaveCase>& info) { return std::string(info.param.description); });

}  // namespace
}  // namespace tolvaro
