// Saves of a file that others use too: what a save keeps of who may use the
// file (owner, group, permission bits, ACL, extended attributes), what a
// folder's default ACL must not add, a sticky shared folder with links
// planted in it, and the limits that an in-place rewrite checks first.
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
#include <initializer_list>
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
constexpr uid_t kPlanter = 4004; // a user who plants links for others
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

// An ACL in the system's binary form, one entry of tag, permissions and
// user or group after another.
struct AclEntry {
  std::uint16_t tag;
  std::uint16_t permissions;
  std::uint32_t id;
};
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = ~std::uint32_t{0};

std::string Acl(std::initializer_list<AclEntry> entries) {
  const std::uint32_t version = 2;
  std::string bytes(reinterpret_cast<const char*>(&version), sizeof version);
  for (const AclEntry& entry : entries) bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  return bytes;
}

// rw for the owner, the owning group and user, nothing for others.
std::string AclGranting(uid_t user) {
  return Acl({{kUserObj, 6, kNoId}, {kUser, 6, user}, {kGroupObj, 6, kNoId}, {kMask, 6, kNoId}, {kOther, 0, kNoId}});
}

// Whether user with the given groups may do what access asks of path (W_OK,
// R_OK).
std::string MayUse(uid_t user, const std::vector<gid_t>& groups, const std::string& path, int access) {
  return RunInChild([&] {
    if (!BecomeUser(user, groups)) return std::string("cannot switch user");
    return std::string(::access(path.c_str(), access) == 0 ? "may" : "may not");
  });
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

struct OtherMemberCase {
  const char* description;
  mode_t mode;
  bool aclGrantsTheSaver;  // the other member may write by the ACL alone
};

void PrintTo(const OtherMemberCase& c, std::ostream* out) { *out << c.description; }

class SaveByAnotherMember : public SharedFolder, public ::testing::WithParamInterface<OtherMemberCase> {};

// Another member of the team saves: the file stays its owner's and the
// team's, whatever way the new file is made, and its owner may still write
// it; an ACL stays as it was.
TEST_P(SaveByAnotherMember, KeepsTheOwnerAndTheGroup) {
  const std::string acl =
      Acl({{kUserObj, 6, kNoId}, {kUser, 6, kSaver}, {kGroupObj, 4, kNoId}, {kMask, 6, kNoId}, {kOther, 4, kNoId}});
  for (const NewFileKind kind : {NewFileKind::UnnamedWherePossible, NewFileKind::Named}) {
    WriteFileBytes(target_, kOldContent);
    ASSERT_EQ(::chmod(target_.c_str(), GetParam().mode), 0);
    if (GetParam().aclGrantsTheSaver &&
        ::setxattr(target_.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
      GTEST_SKIP() << "the temporary folder's file system keeps no ACL";
    }
    const std::string before = AccessOf(target_);
    EXPECT_EQ(SaveAs(kSaver, {kSaver, kTeam}, target_, kind), "(no failure)");
    EXPECT_EQ(ReadFileBytes(target_), kNewContent);
    EXPECT_EQ(AccessOf(target_), before);
    EXPECT_TRUE(before.starts_with("4001:4100 ")) << before;
    EXPECT_EQ(MayUse(kOwner, {kOwner, kTeam}, target_, W_OK), "may");
    if (GetParam().aclGrantsTheSaver) {
      EXPECT_EQ(Attribute(target_, "system.posix_acl_access"), acl);
    }
    EXPECT_TRUE(OtherNames().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveByAnotherMember,
    ::testing::Values(OtherMemberCase{"WritableByTheTeam", 0664, false},
                      OtherMemberCase{"WritableByTheAclAlone", 0644, true}),
    [](const ::testing::TestParamInfo<OtherMemberCase>& info) { return std::string(info.param.description); });

// A folder whose default ACL grants a player access: a file that had no ACL
// has none after a save either, and the player may not read it.
TEST_F(SharedFolder, DefaultAclOfTheFolderAddsNothing) {
  const std::string folderDefault =
      Acl({{kUserObj, 7, kNoId}, {kUser, 6, kGranted}, {kGroupObj, 7, kNoId}, {kMask, 7, kNoId}, {kOther, 0, kNoId}});
  if (::setxattr(folder_.Path().c_str(), "system.posix_acl_default", folderDefault.data(), folderDefault.size(), 0) !=
      0) {
    GTEST_SKIP() << "the temporary folder's file system keeps no ACL";
  }
  for (const NewFileKind kind : {NewFileKind::UnnamedWherePossible, NewFileKind::Named}) {
    WriteFileBytes(target_, kOldContent);
    ::removexattr(target_.c_str(), "system.posix_acl_access");
    ASSERT_EQ(::chmod(target_.c_str(), 0660), 0);
    ASSERT_EQ(MayUse(kGranted, {kGranted}, target_, R_OK), "may not");
    EXPECT_EQ(SaveAs(kOwner, {kOwner, kTeam}, target_, kind), "(no failure)");
    EXPECT_EQ(ReadFileBytes(target_), kNewContent);
    EXPECT_EQ(Attribute(target_, "system.posix_acl_access"), "<none>");
    EXPECT_EQ(AccessOf(target_), "4001:4100 0660");
    EXPECT_EQ(MayUse(kGranted, {kGranted}, target_, R_OK), "may not");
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

// ---- links in a shared sticky folder --------------------------------------

struct LinkCase {
  const char* description;
  uid_t linkOwner;
  uid_t saver;
  const char* link;       // in the shared folder
  const char* linkTarget; // in the owner's private folder
  const char* saved;      // the name saved, in the shared folder
  bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.description; }

// A folder that anyone may write but only owners may take names from, as
// /tmp, beside the private folder of kOwner with a private file in it.
class LinkInASharedFolder : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "switching users takes root";
    ASSERT_TRUE(std::filesystem::create_directory(shared_));
    ASSERT_EQ(::chmod(shared_.c_str(), 01777), 0);
    ASSERT_TRUE(std::filesystem::create_directory(home_));
    ASSERT_EQ(::chown(home_.c_str(), kOwner, kOwner), 0);
    ASSERT_EQ(::chmod(home_.c_str(), 0700), 0);
    ::chmod(folder_.Path().c_str(), 0755);
    WriteFileBytes(notes_, kOldContent);
    ASSERT_EQ(::chown(notes_.c_str(), kOwner, kOwner), 0);
    ASSERT_EQ(::chmod(notes_.c_str(), 0600), 0);
  }

  TempFolder folder_;
  std::string shared_ = folder_.File("shared");
  std::string home_ = folder_.File("home");
  std::string notes_ = home_ + "/notes.txt";
};

// A save never follows a link that the kernel's protection of such folders
// refuses (fs.protected_symlinks), whatever the system's setting: a link
// owned by neither the folder's owner nor the saver. The saver's own links
// and the folder owner's are followed as anywhere.
TEST_P(LinkInASharedFolder, IsFollowedOnlyWhereTheKernelWouldFollowIt) {
  const LinkCase& c = GetParam();
  const std::string link = shared_ + "/" + c.link;
  ASSERT_EQ(::symlink((home_ + "/" + c.linkTarget).c_str(), link.c_str()), 0);
  ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
  const std::string saved = shared_ + "/" + c.saved;
  const std::string message = SaveAs(c.saver, {c.saver}, saved);
  const std::string refused = "Cannot create file \"" + saved + "\". Permission denied";
  EXPECT_EQ(message, c.followed ? "(no failure)" : refused);
  EXPECT_EQ(ReadFileBytes(notes_), c.followed ? kNewContent : kOldContent);
  EXPECT_EQ(std::filesystem::exists(home_ + "/missing.txt"), false);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkInASharedFolder,
    ::testing::Values(
        LinkCase{"PlantedByAnotherUser", kPlanter, kOwner, "trap.sav", "notes.txt", "trap.sav", false},
        LinkCase{"PlantedForRoot", kPlanter, 0, "trap.sav", "notes.txt", "trap.sav", false},
        LinkCase{"PlantedToNoFile", kPlanter, kOwner, "trap.sav", "missing.txt", "trap.sav", false},
        LinkCase{"PlantedOnTheWay", kPlanter, kOwner, "trap", ".", "trap/notes.txt", false},
        LinkCase{"TheSaversOwn", kOwner, kOwner, "mine.sav", "notes.txt", "mine.sav", true},
        LinkCase{"TheFolderOwners", 0, kOwner, "shared.sav", "notes.txt", "shared.sav", true}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.description); });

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
    ::testing::Values(
        InPlaceCase{"ShorterNewContent", 300, 20, RLIM_INFINITY, "(no failure) | new content"},
        InPlaceCase{"LongerNewContent", 20, 300, RLIM_INFINITY, "(no failure) | new content"},
        InPlaceCase{"LimitBelowBoth", 300, 200, 100, "Stream write error. File too large | old content"},
        InPlaceCase{"LimitBelowTheOld", 300, 50, 100, "Stream write error. File too large | old content"},
        InPlaceCase{"LimitBelowTheNew", 50, 300, 100, "Stream write error. File too large | old content"}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.description); });

}  // namespace
}  // namespace tolvaro
