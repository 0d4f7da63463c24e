// Saves whose writes fail after some bytes, as on a full disk: the old file
// stays as it was and nothing else is left in the folder. The fault is a
// file size limit that the test runner puts on this process (wine passes it
// on to the system's writes); without one the tests have nothing to show.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "rosterfile/roster_file.h"
#include "tests/rosterfile/example_roster.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

using testing::AddExampleCharacters;
using testing::FailureOf;
using testing::kExampleFile;
using testing::PersTableWithFields;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WideName;
using testing::WriteFileBytes;

// The largest file this process may write, from the test runner.
std::size_t FileSizeLimit() {
  const char* limit = std::getenv("TOLVARO_FILE_SIZE_LIMIT");
  return limit == nullptr ? 0 : static_cast<std::size_t>(std::strtoull(limit, nullptr, 10));
}

enum class Target { NewFile, FileToReplace, FileWithTwoNames };

void PrintTo(Target target, std::ostream* out) {
  *out << (target == Target::NewFile ? "NewFile" : target == Target::FileToReplace ? "FileToReplace"
                                                                                   : "FileWithTwoNames");
}

class SaveWriteFault : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override {
    if (FileSizeLimit() == 0) GTEST_SKIP() << "runs under a file size limit, which TOLVARO_FILE_SIZE_LIMIT states";
    ASSERT_LT(oldContent_.size(), FileSizeLimit());
    ASSERT_GT(kExampleFile.size(), FileSizeLimit());
    AddExampleCharacters(table_);
    if (GetParam() != Target::NewFile) WriteFileBytes(target_, oldContent_);
    if (GetParam() == Target::FileWithTwoNames) {
      ASSERT_TRUE(::CreateHardLinkW(WideName(folder_.File("other.sav")).c_str(), WideName(target_).c_str(), nullptr));
    }
  }

  std::string SaveMessage() {
    return FailureOf([&] { SaveRoster(table_, target_); });
  }

  const std::string oldContent_ = std::string(100, 'x');
  PersTableWithFields table_;
  TempFolder folder_;
  std::string target_ = folder_.File("roster.sav");
};

// The message carries the system's reason, whichever wine gives for the
// limit (a general failure).
TEST_P(SaveWriteFault, KeepsTheOldFileAndLeavesNothingElse) {
  const std::string message = SaveMessage();
  EXPECT_TRUE(message.starts_with("Stream write error. ") && message.size() > 20) << message;
  switch (GetParam()) {
    case Target::NewFile:
      EXPECT_TRUE(folder_.Names().empty());
      break;
    case Target::FileToReplace:
      EXPECT_EQ(ReadFileBytes(target_), oldContent_);
      EXPECT_EQ(folder_.Names(), std::vector<std::string>{"roster.sav"});
      break;
    case Target::FileWithTwoNames:
      // Rewritten in place, then written back.
      EXPECT_EQ(ReadFileBytes(target_), oldContent_);
      EXPECT_EQ(ReadFileBytes(folder_.File("other.sav")), oldContent_);
      EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"other.sav", "roster.sav"}));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveWriteFault,
                         ::testing::Values(Target::NewFile, Target::FileToReplace, Target::FileWithTwoNames));

}  // namespace
}  // namespace tolvaro
