#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "roster/pers_record.h"
#include "rosterfile/file_error.h"
#include "rosterfile/roster_file.h"
#include "tests/rosterfile/example_roster.h"
#include "tests/support/cp1251.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"
#include "tests/support/table_snapshot.h"

namespace tolvaro {
namespace {

using testing::AddExampleCharacters;
using testing::BecomeUnprivileged;
using testing::FailureOf;
using testing::kExampleFile;
using testing::PersTableWithFields;
using testing::ReadFileBytes;
using testing::RunInChild;
using testing::Snapshot;
using testing::TempFolder;
using testing::WriteFileBytes;

constexpr const char* kOldContent = "old content that must survive";

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

class SaveFault : public ::testing::Test {
 protected:
  void SetUp() override { AddExampleCharacters(table_); }

  std::string Target(const std::string& name = "roster.sav") const { return folder_.File(name); }
  std::string CannotCreate(const std::string& path, const std::string& reason) const {
    return "Cannot create file \"" + path + "\". " + reason;
  }

  PersTableWithFields table_;
  TempFolder folder_;
};

TEST_F(SaveFault, ReadOnlyFileIsNeverReplaced) {
  WriteFileBytes(Target(), kOldContent);
  ::chmod(Target().c_str(), 0444);
  EXPECT_EQ(FailureOf([&] { SaveRoster(table_, Target()); }), CannotCreate(Target(), "Permission denied"));
  EXPECT_EQ(ReadFileBytes(Target()), kOldContent);
  EXPECT_EQ(ModeOf(Target()), 0444u);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"roster.sav"});
  // The walk has happened all the same.
  EXPECT_TRUE(table_.Eof());
  EXPECT_EQ(table_.CurrentRow(), 1u);
}

TEST_F(SaveFault, FolderOfThatName) {
  std::filesystem::create_directory(Target());
  EXPECT_EQ(FailureOf([&] { SaveRoster(table_, Target()); }), CannotCreate(Target(), "Is a directory"));
  EXPECT_TRUE(std::filesystem::is_directory(Target()));
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"roster.sav"});
}

TEST_F(SaveFault, MissingFolder) {
  const std::string path = Target("missing/roster.sav");
  EXPECT_EQ(FailureOf([&] { SaveRoster(table_, path); }), CannotCreate(path, "No such file or directory"));
  EXPECT_TRUE(folder_.Names().empty());
}

TEST_F(SaveFault, FileOnTheWay) {
  WriteFileBytes(Target("plain"), kOldContent);
  const std::string path = Target("plain/roster.sav");
  EXPECT_EQ(FailureOf([&] { SaveRoster(table_, path); }), CannotCreate(path, "Not a directory"));
  EXPECT_EQ(ReadFileBytes(Target("plain")), kOldContent);
}

TEST_F(SaveFault, RelativeNameIsShownAsFullPath) {
  WriteFileBytes(Target(), kOldContent);
  ::chmod(Target().c_str(), 0444);
  std::filesystem::create_directory(Target("sub"));
  const std::string message = RunInChild([&] {
    if (::chdir(folder_.Path().c_str()) != 0) return std::string("chdir");
    return FailureOf([&] { SaveRoster(table_, "./sub/../roster.sav"); });
  });
  EXPECT_EQ(message, CannotCreate(Target(), "Permission denied"));
}

// A file failure keeps its parts apart as well, for a caller that shows
// them in encodings of their own: the full path as the file system's bytes
// (here UTF-8 Cyrillic, which no Windows-1251 text holds) and the system's
// error. Its message is the one every caller has always seen.
TEST_F(SaveFault, FileFailureKeepsThePathAndTheSystemErrorApart) {
  const std::string cyrillicFolder = Target("\xD0\xA0\xD0\xBE\xD0\xBB\xD0\xB5\xD0\xB2\xD0\xB0\xD1\x8F");  // Ролевая
  const std::string folderNamedAsFile = cyrillicFolder + "/roster.sav";
  const std::string loop = cyrillicFolder + "/loop.sav";
  std::filesystem::create_directories(folderNamedAsFile);
  std::filesystem::create_symlink("loop.sav", loop);

  struct Case {
    std::function<void()> work;
    std::string format;
    std::string path;
    int error;
    std::string message;
  };
  const Case cases[] = {
      {[&] { SaveRoster(table_, folderNamedAsFile); }, "Cannot create file \"%s\". %s", folderNamedAsFile, EISDIR,
       "Cannot create file \"" + folderNamedAsFile + "\". Is a directory"},
      {[&] { LoadRoster(table_, loop); }, "Cannot open file \"%s\". %s", loop, ELOOP,
       "Cannot open file \"" + loop + "\". Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.work();
      ADD_FAILURE() << "no failure";
    } catch (const FileError& failure) {
      EXPECT_EQ(failure.Format(), c.format);
      EXPECT_EQ(failure.Path(), c.path);
      EXPECT_EQ(failure.SystemError(), c.error);
      EXPECT_EQ(failure.Reason(), c.message.substr(c.message.rfind(". ") + 2));
      EXPECT_EQ(failure.what(), c.message);
    }
  }
}

// A file size limit makes the write fail for real after some bytes, or
// before the first one.
class SaveWriteFault : public SaveFault, public ::testing::WithParamInterface<rlim_t> {};

TEST_P(SaveWriteFault, KeepsTheOldFileAndLeavesNoTemporaryFile) {
  WriteFileBytes(Target(), std::string(5000, 'x'));
  ASSERT_LT(GetParam(), kExampleFile.size());
  const std::string message = RunInChild([&] {
    const rlimit limit{GetParam(), GetParam()};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit");
    return FailureOf([&] { SaveRoster(table_, Target()); });
  });
  EXPECT_EQ(message, "Stream write error. File too large");
  EXPECT_EQ(ReadFileBytes(Target()), std::string(5000, 'x'));
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"roster.sav"});
}

INSTANTIATE_TEST_SUITE_P(Limits, SaveWriteFault, ::testing::Values(0, 100, 506));

TEST_F(SaveFault, WriteFaultOnANewFileLeavesNothing) {
  const std::string message = RunInChild([&] {
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit");
    return FailureOf([&] { SaveRoster(table_, Target()); });
  });
  EXPECT_EQ(message, "Stream write error. File too large");
  EXPECT_TRUE(folder_.Names().empty());
}

TEST_F(SaveFault, ReplacedFileKeepsItsPermissionBits) {
  for (mode_t mode : {0640, 0604, 0600, 0200}) {
    WriteFileBytes(Target(), kOldContent);
    ::chmod(Target().c_str(), mode);
    SaveRoster(table_, Target());
    EXPECT_EQ(ModeOf(Target()), mode);
    EXPECT_EQ(ReadFileBytes(Target()), kExampleFile);
  }
}

TEST_F(SaveFault, NewFileFollowsTheUmask) {
  const mode_t mask = ::umask(027);
  SaveRoster(table_, Target());
  ::umask(mask);
  EXPECT_EQ(ModeOf(Target()), 0640u);
}

TEST_F(SaveFault, SymbolicLinkIsFollowed) {
  WriteFileBytes(Target("real.sav"), kOldContent);
  std::filesystem::create_symlink("real.sav", Target("link.sav"));
  SaveRoster(table_, Target("link.sav"));
  EXPECT_TRUE(std::filesystem::is_symlink(Target("link.sav")));
  EXPECT_EQ(ReadFileBytes(Target("real.sav")), kExampleFile);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"link.sav", "real.sav"}));
}

// The file exists but this user may not read it: the roster stays as it
// was, a pending edit included.
TEST(LoadFault, UnreadableFileLeavesTheRosterAsItWas) {
  TempFolder folder;
  const std::string path = folder.File("secret.sav");
  WriteFileBytes(path, kExampleFile);
  ::chmod(path.c_str(), 0000);
  ::chmod(folder.Path().c_str(), 0755);

  PersTableWithFields table;
  AddExampleCharacters(table);
  table.Edit();
  table.FieldByName("Name").SetAsString("Edited");
  const std::string outcome = RunInChild([&] {
    if (!BecomeUnprivileged()) return std::string("cannot drop privileges");
    const auto before = Snapshot(table);
    std::string message = FailureOf([&] { LoadRoster(table, path); });
    return message + (Snapshot(table) == before ? " | roster kept" : " | roster changed");
  });
  EXPECT_EQ(outcome, "Cannot open file \"" + path + "\". Permission denied | roster kept");
}

// A name that is no regular file changes nothing and never blocks the
// window. The child is stopped by an alarm if the load waits.
class LoadOfNoFile : public ::testing::TestWithParam<const char*> {};

TEST_P(LoadOfNoFile, ChangesNothingAtOnce) {
  TempFolder folder;
  const std::string pipe = folder.File("pipe.sav");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const std::string name = std::string(GetParam()) == "pipe" ? pipe : GetParam();
  PersTableWithFields table;
  AddExampleCharacters(table);
  const std::string outcome = RunInChild([&] {
    ::alarm(10);
    const auto before = Snapshot(table);
    LoadRoster(table, name);
    return std::string(Snapshot(table) == before ? "roster kept" : "roster changed");
  });
  EXPECT_EQ(outcome, "roster kept");
}

INSTANTIATE_TEST_SUITE_P(Nodes, LoadOfNoFile, ::testing::Values("pipe", "/dev/null", "/dev/zero", "/"));

// The name changes between a regular file and a named pipe without a writer
// while loads run: each load reads the file or changes nothing, and none
// waits for a writer.
TEST(LoadFault, NameThatTurnsIntoAPipeNeverBlocks) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  WriteFileBytes(target, kExampleFile);
  const std::string outcome = RunInChild([&] {
    ::alarm(60);
    std::atomic<bool> done = false;
    std::thread swapper([&] {
      const std::string pipe = folder.File("next.pipe");
      const std::string file = folder.File("next.sav");
      while (!done) {
        ::mkfifo(pipe.c_str(), 0644);
        ::rename(pipe.c_str(), target.c_str());
        WriteFileBytes(file, kExampleFile);
        ::rename(file.c_str(), target.c_str());
      }
    });
    int read = 0;
    int skipped = 0;
    // Until both kinds have been seen often enough, however the two threads
    // are scheduled.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((read < 100 || skipped < 100) && std::chrono::steady_clock::now() < deadline) {
      PersTableWithFields table;
      LoadRoster(table, target);
      ++(table.IsOpen() ? read : skipped);
    }
    done = true;
    swapper.join();
    if (read == 0 || skipped == 0) return "read " + std::to_string(read) + ", skipped " + std::to_string(skipped);
    return std::string("loads ended");
  });
  EXPECT_EQ(outcome, "loads ended");
}

// The address space a child may use: what it uses now and some more.
rlim_t AddressSpaceWithRoom(rlim_t room) {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + room;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A file of many small records needs far more memory for its characters than
// for its bytes. With too little address space the load fails with its own
// message, and the roster (a pending edit included) and the file stay as they
// were.
TEST(LoadFault, FileTooLargeForTheMemoryLeavesRosterAndFile) {
  if (kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and cannot run under an address-space limit";
  }
  TempFolder folder;
  const std::string path = folder.File("huge.sav");
  std::string records;
  for (int record = 0; record < 1 << 21; ++record) records += "<R></R>";  // 14 MiB, 2 Mi characters
  WriteFileBytes(path, records);

  PersTableWithFields table;
  AddExampleCharacters(table);
  table.Edit();
  table.FieldByName("Name").SetAsString("Edited");
  const std::string outcome = RunInChild([&] {
    const auto before = Snapshot(table);
    const rlim_t room = AddressSpaceWithRoom(std::size_t{48} << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("setrlimit");
    std::string message = "no failure";
    try {
      LoadRoster(table, path);
    } catch (const FileError& failure) {
      // The path kept apart too, for a window that shows it in its own encoding.
      message = std::string(failure.what()) + (failure.Path() == path ? " | path apart" : " | path lost");
    } catch (const std::exception& failure) {
      message = failure.what();
    }
    return message + (Snapshot(table) == before ? " | roster kept" : " | roster changed");
  });
  EXPECT_EQ(outcome, testing::Cp1251("Файл \"" + path +
                                     "\" слишком велик: для его загрузки не хватает памяти. Список персонажей не изменён."
                                     " | path apart | roster kept"));
  EXPECT_EQ(ReadFileBytes(path), records);
}

// A file with two names is rewritten in place, which needs its old and its
// new content in memory. With too little address space the save fails with
// its own message, and the file stays as it was under both names.
TEST(SaveOutOfMemory, LeavesTheFileAsItWas) {
  if (kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and cannot run under an address-space limit";
  }
  TempFolder folder;
  const std::string path = folder.File("roster.sav");
  WriteFileBytes(path, kOldContent);
  ASSERT_EQ(::link(path.c_str(), folder.File("other.sav").c_str()), 0);
  PersTableWithFields table;
  table.Open();
  for (int i = 0; i < 2000; ++i) {  // 16 MB of descriptions
    PersRecord record(static_cast<std::size_t>(table.FieldCount()));
    record[kD] = FieldValue{false, 0, std::string(8000, 'd')};
    table.InsertRecord(std::move(record));
  }
  const std::string outcome = RunInChild([&] {
    const rlim_t room = AddressSpaceWithRoom(std::size_t{8} << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("setrlimit");
    try {
      SaveRoster(table, path);
    } catch (const FileError& failure) {
      return std::string(failure.what()) + (failure.Path() == path ? " | path apart" : " | path lost");
    } catch (const std::exception& failure) {
      return std::string(failure.what());
    }
    return std::string("no failure");
  });
  EXPECT_EQ(outcome, testing::Cp1251("Файл \"" + path + "\" не записан: для его сохранения не хватает памяти. | path apart"));
  EXPECT_EQ(ReadFileBytes(path), kOldContent);
  EXPECT_EQ(ReadFileBytes(folder.File("other.sav")), kOldContent);
}

}  // namespace
}  // namespace tolvaro
