// Saves that write over the file itself: a file the user may write in a
// folder where he may not make files, and a file with several hard links.

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
using testing::AppendCharacter;
using testing::BecomeUnprivileged;
using testing::FailureOf;
using testing::PersTableWithFields;
using testing::ReadFileBytes;
using testing::RunInChild;
using testing::TempFolder;
using testing::WriteFileBytes;

constexpr const char* kOldContent = "old content that must survive";
constexpr std::size_t kDiskSize = 16 << 10;

std::string ModeText(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "no file";
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  return text;
}

// A roster whose file is larger than the small disk below.
void AddManyCharacters(PersTable& table) {
  AddExampleCharacters(table);
  for (int i = 0; i < 60; ++i) {
    AppendCharacter(table, {{"Name", "Hero " + std::to_string(i)}, {"S", "3"}, {"D", std::string(400, 'd')}});
  }
}

// Mounts a file system of kDiskSize bytes on folder, seen by this (child)
// process alone; false where the process may not mount.
bool MountSmallDisk(const std::string& folder) {
  const std::string options = "size=" + std::to_string(kDiskSize) + ",mode=0755";
  return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tolvaro-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

enum class Fault { None, FullDisk, FileSizeLimit };

struct FolderCase {
  const char* description;
  mode_t mode;  // of the file; the user is one of the others
  Fault fault;
  std::string outcome;  // message | content | mode; <path> stands for the file's
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.description; }

class SaveInAFolderTheUserMayNotWrite : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    AddManyCharacters(table_);
    ASSERT_GT(SaveRosterText(table_).size(), kDiskSize);
    ::chmod(folder_.Path().c_str(), 0755);
    std::filesystem::create_directory(shared_);
  }

  // What the file holds, by name.
  std::string ContentOf(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    if (bytes == kOldContent) return "old content";
    if (bytes == SaveRosterText(table_)) return "new content";
    return std::to_string(bytes.size()) + " other bytes";
  }

  PersTableWithFields table_;
  TempFolder folder_;
  std::string shared_ = folder_.File("shared");
  std::string target_ = shared_ + "/roster.sav";
};

// The file is set up and looked at by a child that may mount a small disk
// for itself; the save runs in a grandchild as an unprivileged user.
TEST_P(SaveInAFolderTheUserMayNotWrite, RewritesTheFileOrLeavesItAsItWas) {
  const FolderCase& c = GetParam();
  const std::string outcome = RunInChild([&] {
    if (c.fault == Fault::FullDisk && !MountSmallDisk(shared_)) return std::string("cannot mount");
    WriteFileBytes(target_, kOldContent);
    ::chmod(target_.c_str(), c.mode);
    ::chmod(shared_.c_str(), 0555);
    const std::string message = RunInChild([&] {
      if (!BecomeUnprivileged()) return std::string("cannot drop privileges");
      const rlimit limit{kDiskSize, kDiskSize};
      if (c.fault == Fault::FileSizeLimit && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit");
      return FailureOf([&] { SaveRoster(table_, target_); });
    });
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shared_)) names.push_back(entry.path().filename());
    const std::string others = names == std::vector<std::string>{"roster.sav"} ? "" : " | other files left";
    return message + " | " + ContentOf(target_) + " | " + ModeText(target_) + others;
  });
  if (outcome == "cannot mount") GTEST_SKIP() << "this process may not mount a small disk";
  std::string expected = c.outcome;
  if (const std::size_t path = expected.find("<path>"); path != std::string::npos) expected.replace(path, 6, target_);
  EXPECT_EQ(outcome, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveInAFolderTheUserMayNotWrite,
    ::testing::Values(
        FolderCase{"Saved", 0646, Fault::None, "(no failure) | new content | 0646"},
        FolderCase{"FullDisk", 0646, Fault::FullDisk,
                   "Stream write error. No space left on device | old content | 0646"},
        FolderCase{"FileSizeLimit", 0646, Fault::FileSizeLimit,
                   "Stream write error. File too large | old content | 0646"},
        FolderCase{"FileTheUserMayWriteButNotRead", 0602, Fault::None,
                   "Cannot create file \"<path>\". Permission denied | old content | 0602"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.description); });

// Every name of the file leads to the new content.
TEST(SaveOverAHardLinkedFile, RewritesTheFileForEveryName) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  const std::string other = folder.File("other.sav");
  WriteFileBytes(target, kOldContent);
  ::chmod(target.c_str(), 0640);
  ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
  PersTableWithFields table;
  AddExampleCharacters(table);

  SaveRoster(table, target);
  EXPECT_EQ(ReadFileBytes(target), testing::kExampleFile);
  EXPECT_EQ(ReadFileBytes(other), testing::kExampleFile);
  EXPECT_TRUE(std::filesystem::equivalent(target, other));
  EXPECT_EQ(ModeText(target), "0640");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other.sav", "roster.sav"}));
}

}  // namespace
}  // namespace tolvaro
