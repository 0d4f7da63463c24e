// Saves of a file that others use too: what a save keeps of who may use the
// file (owner, group, permission bits, ACL, extended attributes), a sticky
// shared folder, and the limits that an in-place rewrite checks first.
// The users are numeric ids without accounts; switching to them takes root.

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "rosterfile/file_replacement.h"
#include "tests/rosterfile/new_file_support.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

using rosterfile::FileReplacement;
using rosterfile::NewFileKind;
using testing::FailureOf;
using testing::ReadFileBytes;
using testing::RunInChild;
using testing::TempFolder;
using testing::WriteFileBytes;

constexpr uid_t kOwner = 4001;   // the player whose file it is
constexpr uid_t kSaver = 4002;   // another player of the team
constexpr uid_t kGranted = 4003; // a player the ACL grants access
constexpr gid_t kTeam = 4100;

constexpr const char* kOldContent = "old content that must survive";
constexpr const char* kNewContent = "new content";

// Turns this (child) process into user with the given groups, the first one
// its own.
bool BecomeUser(uid_t user, const std::vector<gid_t>& groups) {
  return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(groups.front()) == 0 && ::setuid(user) == 0;
}

// Owner, group and permission bits as "uid:gid 0660".
std::string AccessOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "no file";
  char text[64];
  std::snprintf(text, sizeof text, "%u:%u %04o", static_cast<unsigned>(info.st_uid),
                static_cast<unsigned>(info.st_gid), static_cast<unsigned>(info.st_mode & 07777));
  return text;
}

std::string Attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(size));
}

// The access ACL in the system's binary form: rw for the owner, the owning
// group and user kGranted, nothing for others.
std::string AclGranting(uid_t user) {
  struct Entry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
  };
  constexpr std::uint32_t kUndefined = ~std::uint32_t{0};
  const Entry entries[] = {{0x01, 6, kUndefined}, {0x02, 6, user}, {0x04, 6, kUndefined},
                           {0x10, 6, kUndefined}, {0x20, 0, kUndefined}};
  const std::uint32_t version = 2;
  std::string bytes(reinterpret_cast<const char*>(&version), sizeof version);
  bytes.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return bytes;
}

// Saves kNewContent as user in a forked child; the failure's message or
// "(no failure)".
std::string SaveAs(uid_t user, const std::vector<gid_t>& groups, const std::string& target,
                   NewFileKind kind = NewFileKind::UnnamedWherePossible) {
  return RunInChild([&] {
    if (!BecomeUser(user, groups)) return std::string("cannot switch user");
    return FailureOf([&] {
      FileReplacement file(target, kind);
      file.Write(kNewContent);
      file.Commit();
    });
  });
}

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "switching users takes root";
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0775), 0);
    ASSERT_EQ(::chown(folder_.Path().c_str(), kOwner, kTeam), 0);
    WriteFileBytes(target_, kOldContent);
    ASSERT_EQ(::chown(target_.c_str(), kOwner, kTeam), 0);
    ASSERT_EQ(::chmod(target_.c_str(), 0660), 0);
  }

  std::vector<std::string> OtherNames() const { return folder_.NamesBut("roster.sav"); }

  TempFolder folder_;
  std::string target_ = folder_.File("roster.sav");
};

// Another member of the team saves: the file stays the team's, whatever way
// the new file is made.
TEST_F(SharedFolder, SaveByAnotherMemberKeepsTheGroup) {
  for (const NewFileKind kind : {NewFileKind::UnnamedWherePossible, NewFileKind::Named}) {
    WriteFileBytes(target_, kOldContent);
    ASSERT_EQ(::chown(target_.c_str(), kOwner, kTeam), 0);
    EXPECT_EQ(SaveAs(kSaver, {kSaver, kTeam}, target_, kind), "(no failure)");
    EXPECT_EQ(ReadFileBytes(target_), kNewContent);
    EXPECT_EQ(AccessOf(target_), "4002:4100 0660");
    EXPECT_TRUE(OtherNames().empty());
  }
}

// A group the saver is not in cannot be given to a new file: the file is
// written over instead and keeps owner and group.
TEST_F(SharedFolder, SaveByAUserOutsideTheGroupRewritesInPlace) {
  ASSERT_EQ(::chmod(target_.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
  EXPECT_EQ(SaveAs(kSaver, {kSaver}, target_), "(no failure)");
  EXPECT_EQ(ReadFileBytes(target_), kNewContent);
  EXPECT_EQ(AccessOf(target_), "4001:4100 0666");
  EXPECT_TRUE(OtherNames().empty());
}

// The ACL's grant and the user's own attributes outlive a save, by the owner
// himself and by another member of the team.
TEST_F(SharedFolder, SaveKeepsTheAclAndExtendedAttributes) {
  const std::string acl = AclGranting(kGranted);
  for (const uid_t saver : {kOwner, kSaver}) {
    WriteFileBytes(target_, kOldContent);
    if (::setxattr(target_.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(target_.c_str(), "user.note", "team roster", 11, 0) != 0) {
      GTEST_SKIP() << "the temporary folder's file system keeps no ACL or user attributes";
    }
    EXPECT_EQ(SaveAs(saver, {saver, kTeam}, target_), "(no failure)") << saver;
    EXPECT_EQ(ReadFileBytes(target_), kNewContent) << saver;
    EXPECT_EQ(Attribute(target_, "system.posix_acl_access"), acl) << saver;
    EXPECT_EQ(Attribute(target_, "user.note"), "team roster") << saver;
    EXPECT_EQ(AccessOf(target_).substr(5), "4100 0660") << saver;
  }
}

// In a folder where anyone makes files but only owners remove them, another
// user may still save a file he may write: over the file itself.
TEST_F(SharedFolder, StickyFolderRewritesInPlace) {
  ASSERT_EQ(::chown(folder_.Path().c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 01777), 0);
  ASSERT_EQ(::chmod(target_.c_str(), 0666), 0);
  EXPECT_EQ(SaveAs(kSaver, {kSaver}, target_), "(no failure)");
  EXPECT_EQ(ReadFileBytes(target_), kNewContent);
  EXPECT_EQ(AccessOf(target_), "4001:4100 0666");
  EXPECT_TRUE(OtherNames().empty());
}

// Until its commit, a named new file that replaces a private file is private
// too, whatever the umask.
TEST_F(SharedFolder, NamedNewFileOfAPrivateFileIsPrivate) {
  ASSERT_EQ(::chmod(target_.c_str(), 0600), 0);
  const mode_t mask = ::umask(0);
  FileReplacement file(target_, NewFileKind::Named);
  ::umask(mask);
  file.Write(kNewContent);
  const std::vector<std::string> others = OtherNames();
  ASSERT_EQ(others.size(), 1u);
  const std::string access = AccessOf(folder_.File(others[0]));
  EXPECT_TRUE(access.ends_with(" 0600")) << access;
  file.Commit();
  EXPECT_EQ(AccessOf(target_), "4001:4100 0600");
}

struct InPlaceCase {
  const char* description;
  std::size_t oldSize;
  std::size_t newSize;
  rlim_t fileSizeLimit;
  const char* outcome;  // message | what the file holds
};

void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.description; }

class InPlaceRewrite : public ::testing::TestWithParam<InPlaceCase> {};

// A file with two hard links is rewritten in place; a rewrite whose old
// content could not be written back fails before the file is touched.
TEST_P(InPlaceRewrite, LeavesTheFileWholeOldOrWholeNew) {
  const InPlaceCase& c = GetParam();
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  const std::string oldContent(c.oldSize, 'o');
  const std::string newContent(c.newSize, 'n');
  WriteFileBytes(target, oldContent);
  ASSERT_EQ(::link(target.c_str(), folder.File("other.sav").c_str()), 0);
  const std::string message = RunInChild([&] {
    const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit");
    return FailureOf([&] {
      FileReplacement file(target);
      file.Write(newContent);
      file.Commit();
    });
  });
  const std::string bytes = ReadFileBytes(folder.File("other.sav"));
  const std::string held = bytes == oldContent   ? "old content"
                           : bytes == newContent ? "new content"
                                                 : std::to_string(bytes.size()) + " other bytes";
  EXPECT_EQ(message + " | " + held, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, InPlaceRewrite,
    ::testing::Values(InPlaceCase{"ShorterNewContent", 300, 20, RLIM_INFINITY, "(no failure) | new content"},
                      InPlaceCase{"LongerNewContent", 20, 300, RLIM_INFINITY, "(no failure) | new content"},
                      InPlaceCase{"LimitBelowBoth", 300, 200, 100, "Stream write error | old content"},
                      InPlaceCase{"LimitBelowTheOld", 300, 50, 100, "Stream write error | old content"},
                      InPlaceCase{"LimitBelowTheNew", 50, 300, 100, "Stream write error | old content"}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.description); });

}  // namespace
}  // namespace tolvaro
