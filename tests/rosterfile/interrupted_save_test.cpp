// A process killed at any point of the save of a large roster: the file
// holds the old roster or the new one, never a part of either, and where the
// file system makes unnamed files nothing else is left in the folder. A file
// rewritten in place, in a folder where the user may not make files, holds
// the first part of one roster at worst.

#include <signal.h>
#include <sys/stat.h>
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
#include <vector>

#include "tests/rosterfile/interrupted_save_fixture.h"
#include "tests/rosterfile/new_file_support.h"

namespace tolvaro {
namespace {

using testing::BecomeUnprivileged;
using testing::InterruptedSaveFixture;
using testing::IsTemporaryName;
using testing::kInterruptions;
using testing::kInterruptionSeed;
using testing::ReadFileBytes;
using testing::SaveAsTheWindowDoes;
using testing::SaveThroughANamedFile;
using testing::SaveWay;
using testing::TakesUnnamedFiles;
using testing::WriteFileBytes;

// Waits until the file at path no longer has the size of a whole roster (both
// have the same), which it has only while a rewrite in place is under way,
// or until the time is up.
void WaitForARewrite(const std::string& path, std::size_t wholeSize, std::chrono::steady_clock::duration most) {
  const auto deadline = std::chrono::steady_clock::now() + most;
  struct stat info {};
  while (std::chrono::steady_clock::now() < deadline && ::stat(path.c_str(), &info) == 0 &&
         static_cast<std::size_t>(info.st_size) == wholeSize) {
  }
}

struct InterruptedSaveCase {
  const char* description;
  SaveWay save;
  bool unnamed;  // the new file has no name until it is complete
  bool inPlace;  // the saving user may not make files in the folder
};

void PrintTo(const InterruptedSaveCase& c, std::ostream* out) { *out << c.description; }

class InterruptedSave : public InterruptedSaveFixture<::testing::TestWithParam<InterruptedSaveCase>> {
 protected:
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
      if (GetParam().inPlace && !BecomeUnprivileged()) ::_exit(1);
      try {
        for (bool first = !targetHoldsFirst;; first = !first) GetParam().save(first ? *first_ : *second_, target_);
      } catch (...) {
      }
      ::_exit(1);
    }
    return child;
  }
};

TEST_P(InterruptedSave, LeavesTheFileAsDocumented) {
  const std::string& first = first_->bytes;
  const std::string& second = second_->bytes;
  ASSERT_GT(first.size(), std::size_t{2} << 20);
  ASSERT_EQ(first.size(), second.size());
  WriteFileBytes(target_, first);

  // Two saves here leave the first roster in place. Their time only spreads
  // the kills over the child's first two saves: it decides where each kill
  // lands and nothing else.
  const auto started = std::chrono::steady_clock::now();
  GetParam().save(*second_, target_);
  GetParam().save(*first_, target_);
  const auto twoSaves = std::chrono::steady_clock::now() - started;
  if (GetParam().inPlace) {
    ::chmod(target_.c_str(), 0666);
    ::chmod(folder_.Path().c_str(), 0555);
  }
  std::mt19937 random(kInterruptionSeed);
  std::uniform_int_distribution<std::int64_t> delay(
      0, std::chrono::duration_cast<std::chrono::microseconds>(twoSaves).count());

  bool holdsFirst = true;
  for (int kill = 0; kill < kInterruptions; ++kill) {
    const pid_t child = StartSaving(holdsFirst);
    ASSERT_GT(child, 0);
    if (GetParam().inPlace) {
      // Into the short time of the rewrite itself, which random kills over
      // the whole save would seldom meet: the file empty, partly or wholly
      // written.
      WaitForARewrite(target_, first.size(), twoSaves * 4);
      std::this_thread::sleep_for(std::chrono::microseconds(delay(random) / 10));
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "a save failed in the child";

    const std::string content = ReadFileBytes(target_);
    if (GetParam().inPlace) {
      ASSERT_TRUE(first.starts_with(content) || second.starts_with(content))
          << "kill " << kill << ": the file holds " << content.size() << " bytes that start neither roster";
      EXPECT_EQ(folder_.Names(), std::vector<std::string>{"roster.sav"});
      holdsFirst = content == first;
      continue;
    }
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
    ::testing::Values(InterruptedSaveCase{"SaveRoster", SaveAsTheWindowDoes, true, false},
                      InterruptedSaveCase{"NamedNewFile", SaveThroughANamedFile, false, false},
                      InterruptedSaveCase{"InPlace", SaveAsTheWindowDoes, false, true}),
    [](const ::testing::TestParamInfo<InterruptedSaveCase>& info) { return std::string(info.param.description); });

}  // namespace
}  // namespace tolvaro
