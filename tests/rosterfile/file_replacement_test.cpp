// The new file of a replacement, with a name beside the target or with none:
// what the folder shows while it is written, and what stays after a commit,
// an abandoned replacement and a failed write; a file system that makes no
// unnamed files, and a save where /proc cannot be seen.

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "rosterfile/file_replacement.h"
#include "rosterfile/roster_file.h"
#include "tests/rosterfile/example_roster.h"
#include "tests/rosterfile/new_file_support.h"
#include "tests/rosterfile/planting_env.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

using rosterfile::FileReplacement;
using rosterfile::NewFileKind;
using rosterfile::SystemError;
using rosterfile::WritableFile;
using testing::AddExampleCharacters;
using testing::BecomeUnprivileged;
using testing::FailureOf;
using testing::IsTemporaryName;
using testing::kExampleFile;
using testing::PersTableWithFields;
using testing::PlantingEnv;
using testing::ReadFileBytes;
using testing::RunInChild;
using testing::TakesUnnamedFiles;
using testing::TempFolder;
using testing::WriteFileBytes;

constexpr const char* kOldContent = "old content that must survive";
constexpr const char* kNewContent = "new content";

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

struct ReplacementCase {
  const char* description;
  NewFileKind kind;
  bool replacing;  // a file of the target's name exists
};

void PrintTo(const ReplacementCase& c, std::ostream* out) { *out << c.description; }

class Replacement : public ::testing::TestWithParam<ReplacementCase> {
 protected:
  void SetUp() override {
    if (GetParam().kind == NewFileKind::UnnamedWherePossible && !TakesUnnamedFiles(folder_.Path())) {
      GTEST_SKIP() << "the temporary folder's file system makes no unnamed files";
    }
    if (GetParam().replacing) {
      WriteFileBytes(target_, kOldContent);
      ::chmod(target_.c_str(), 0604);
    }
  }

  // What the target holds, "<none>" when there is no such file.
  std::string TargetContent() const {
    return std::filesystem::exists(target_) ? ReadFileBytes(target_) : std::string("<none>");
  }
  std::string OldContent() const { return GetParam().replacing ? kOldContent : "<none>"; }

  // The names in the folder besides the target's.
  std::vector<std::string> OtherNames() const { return folder_.NamesBut("roster.sav"); }

  TempFolder folder_;
  std::string target_ = folder_.File("roster.sav");
};

TEST_P(Replacement, NewFileIsSeenBeforeCommitOnlyWhenNamed) {
  const mode_t mask = ::umask(027);
  FileReplacement file(target_, GetParam().kind);
  ::umask(mask);
  file.Write(kNewContent);
  const std::vector<std::string> others = OtherNames();
  if (GetParam().kind == NewFileKind::Named) {
    ASSERT_EQ(others.size(), 1u);
    EXPECT_TRUE(IsTemporaryName(others[0])) << others[0];
  } else {
    EXPECT_EQ(others, std::vector<std::string>{});
  }
  EXPECT_EQ(TargetContent(), OldContent());

  file.Commit();
  EXPECT_EQ(TargetContent(), kNewContent);
  EXPECT_EQ(ModeOf(target_), GetParam().replacing ? 0604u : 0640u);
  EXPECT_TRUE(OtherNames().empty());
}

TEST_P(Replacement, AbandonedBeforeCommitLeavesTheFolderAsItWas) {
  {
    FileReplacement file(target_, GetParam().kind);
    file.Write(kNewContent);
  }
  EXPECT_EQ(TargetContent(), OldContent());
  EXPECT_TRUE(OtherNames().empty());
}

TEST_P(Replacement, WriteFaultLeavesTheFolderAsItWas) {
  const std::string outcome = RunInChild([&] {
    const rlimit limit{4, 4};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit");
    return FailureOf([&] {
      FileReplacement file(target_, GetParam().kind);
      file.Write(kNewContent);
      file.Commit();
    });
  });
  EXPECT_EQ(outcome, "Stream write error. File too large");
  EXPECT_EQ(TargetContent(), OldContent());
  EXPECT_TRUE(OtherNames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Replacement,
    ::testing::Values(ReplacementCase{"UnnamedOverAFile", NewFileKind::UnnamedWherePossible, true},
                      ReplacementCase{"UnnamedAsANewFile", NewFileKind::UnnamedWherePossible, false},
                      ReplacementCase{"NamedOverAFile", NewFileKind::Named, true},
                      ReplacementCase{"NamedAsANewFile", NewFileKind::Named, false}),
    [](const ::testing::TestParamInfo<ReplacementCase>& info) { return std::string(info.param.description); });

// Naming an unnamed file takes no privilege: a user without any saves in his
// own folder, and nothing shows there before the commit.
TEST(UnprivilegedReplacement, NamesTheUnnamedFile) {
  TempFolder folder;
  if (!TakesUnnamedFiles(folder.Path())) GTEST_SKIP() << "the temporary folder's file system makes no unnamed files";
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.Path().c_str(), 65534, 65534), 0);
  }
  const std::string target = folder.File("roster.sav");
  const std::string outcome = RunInChild([&] {
    if (!BecomeUnprivileged()) return std::string("cannot drop privileges");
    WriteFileBytes(target, kOldContent);
    FileReplacement file(target);
    file.Write(kNewContent);
    const std::size_t namesBeforeCommit = folder.Names().size();
    file.Commit();
    return std::to_string(namesBeforeCommit) + " name(s), then " + ReadFileBytes(target);
  });
  EXPECT_EQ(outcome, std::string("1 name(s), then ") + kNewContent);
}

class LinkReplacement : public ::testing::TestWithParam<NewFileKind> {
 protected:
  TempFolder folder_;
};

// A link to a file: the file is replaced and the link stays. A link to no
// file: the name leads to the new content afterwards, although a new file
// cannot be linked to a name that is taken.
TEST_P(LinkReplacement, ReplacesWhatTheNameLeadsTo) {
  WriteFileBytes(folder_.File("real.sav"), kOldContent);
  std::filesystem::create_symlink("real.sav", folder_.File("link.sav"));
  std::filesystem::create_symlink("gone.sav", folder_.File("dangling.sav"));

  for (const char* name : {"link.sav", "dangling.sav"}) {
    FileReplacement file(folder_.File(name), GetParam());
    file.Write(name);
    file.Commit();
    EXPECT_EQ(ReadFileBytes(folder_.File(name)), name);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.File("link.sav")));
  EXPECT_EQ(ReadFileBytes(folder_.File("real.sav")), "link.sav");
  for (const std::string& name : folder_.Names()) EXPECT_FALSE(IsTemporaryName(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinkReplacement,
                         ::testing::Values(NewFileKind::UnnamedWherePossible, NewFileKind::Named),
                         [](const ::testing::TestParamInfo<NewFileKind>& info) {
                           return std::string(info.param == NewFileKind::Named ? "Named" : "Unnamed");
                         });

// The system's calls on a file system that makes no unnamed files.
class WithoutUnnamedFiles : public PlantingEnv {
 public:
  SystemError CreateUnnamedFile(const std::string&, bool, std::unique_ptr<WritableFile>&) override {
    return EOPNOTSUPP;
  }

 private:
  std::unique_ptr<WritableFile> Plant(std::unique_ptr<WritableFile> file, bool) override { return file; }
};

// Where no unnamed file can be made, the named new file of a private file is
// private from its start, whatever the umask.
TEST(FileSystemWithoutUnnamedFiles, NewFileOfAPrivateFileIsPrivate) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  WriteFileBytes(target, kOldContent);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  WithoutUnnamedFiles env;
  const mode_t mask = ::umask(0);
  FileReplacement file(target, NewFileKind::UnnamedWherePossible, env);
  ::umask(mask);
  file.Write(kNewContent);
  const std::vector<std::string> others = folder.NamesBut("roster.sav");
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(ModeOf(folder.File(others[0])), 0600u);
  file.Commit();
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_EQ(ReadFileBytes(target), kNewContent);
}

// Hides /proc from this (child) process alone, as a chroot or a container
// without it would; false where the process may not.
bool HideProc() {
  return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tolvaro-no-proc", "/proc", "tmpfs", 0, "size=4k") == 0;
}

// An unnamed new file could not be named without /proc: the save takes a
// named one instead, for a new file and over an old one.
TEST(SaveWithoutProc, TakesANamedNewFile) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  PersTableWithFields table;
  AddExampleCharacters(table);
  const std::string outcome = RunInChild([&] {
    if (!HideProc()) return std::string("cannot hide /proc");
    std::string outcome = FailureOf([&] { SaveRoster(table, target); });
    WriteFileBytes(target, kOldContent);
    return outcome + " | " + FailureOf([&] { SaveRoster(table, target); });
  });
  if (outcome == "cannot hide /proc") GTEST_SKIP() << "this process may not mount over /proc in a namespace of its own";
  EXPECT_EQ(outcome, "(no failure) | (no failure)");
  EXPECT_EQ(ReadFileBytes(target), kExampleFile);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"roster.sav"});
}

}  // namespace
}  // namespace tolvaro
