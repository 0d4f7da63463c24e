// Saves over the system's file calls with one of them made to fail or
// missing: a close that fails after the flush, a file system that makes no
// unnamed files.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rosterfile/file_access.h"
#include "rosterfile/file_system.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

using rosterfile::FileReplacement;
using rosterfile::FileSystem;
using rosterfile::NewFileKind;
using rosterfile::SaveTarget;
using rosterfile::SystemError;
using rosterfile::SystemFile;
using testing::FailureOf;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

constexpr const char* kOldContent = "old content that must survive";
constexpr const char* kNewContent = "new content";

struct Faults {
  bool closeFails = false;
  bool noUnnamedFiles = false;
};

// A file of the system whose close, where it should fail, closes and then
// reports EIO, as a file system does that finds a write lost.
class FaultyFile : public SystemFile {
 public:
  FaultyFile(std::unique_ptr<SystemFile> file, const Faults& faults) : file_(std::move(file)), faults_(faults) {}

  SystemError Write(std::string_view bytes) override { return file_->Write(bytes); }
  SystemError ReadAll(std::string& content) override { return file_->ReadAll(content); }
  SystemError Empty() override { return file_->Empty(); }
  SystemError Flush() override { return file_->Flush(); }
  SystemError Close() override {
    const SystemError error = file_->Close();
    return faults_.closeFails ? EIO : error;
  }
  SystemError Name(const std::string& name) override { return file_->Name(name); }
  std::intptr_t Native() const override { return file_->Native(); }

 private:
  std::unique_ptr<SystemFile> file_;
  const Faults& faults_;
};

// The system's file system with the given faults.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(Faults faults) : faults_(faults) {}

  SystemError Examine(const std::string& fileName, SaveTarget& target) override {
    return system_->Examine(fileName, target);
  }
  SystemError ErrorOf(rosterfile::Refusal refusal) const override { return system_->ErrorOf(refusal); }
  bool IsNameTaken(SystemError error) const override { return system_->IsNameTaken(error); }
  bool FolderRefuses(SystemError error) const override { return system_->FolderRefuses(error); }
  SystemError OpenForRewrite(std::unique_ptr<SystemFile>& file) override {
    return Wrapped(system_->OpenForRewrite(file), file);
  }
  SystemError RoomFor(std::uint64_t largest, std::uint64_t current) override {
    return system_->RoomFor(largest, current);
  }
  SystemError CreateUnnamed(bool privateFile, std::unique_ptr<SystemFile>& file) override {
    if (faults_.noUnnamedFiles) return EOPNOTSUPP;
    return Wrapped(system_->CreateUnnamed(privateFile, file), file);
  }
  SystemError CreateNamed(const std::string& name, bool privateFile, std::unique_ptr<SystemFile>& file) override {
    return Wrapped(system_->CreateNamed(name, privateFile, file), file);
  }
  SystemError CarryAccess(SystemFile& newFile) override { return system_->CarryAccess(newFile); }
  SystemError OpenAccess(SystemFile& newFile) override { return system_->OpenAccess(newFile); }
  void Release() override { system_->Release(); }
  SystemError RenameOver(const std::string& from, const std::string& to) override {
    return system_->RenameOver(from, to);
  }
  SystemError SyncFolder() override { return system_->SyncFolder(); }
  void Remove(const std::string& name) override { system_->Remove(name); }
  std::vector<std::string> FolderNames() override { return system_->FolderNames(); }

 private:
  SystemError Wrapped(SystemError error, std::unique_ptr<SystemFile>& file) {
    if (error == 0) file = std::make_unique<FaultyFile>(std::move(file), faults_);
    return error;
  }

  Faults faults_;
  std::unique_ptr<FileSystem> system_ = rosterfile::SystemFileSystem();
};

struct CloseCase {
  const char* description;
  bool hardLinked;  // rewritten in place
  NewFileKind kind;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.description; }

class FailedClose : public ::testing::TestWithParam<CloseCase> {};

// The new content was flushed before the close: the save is done, and the
// file holds it, whichever way it was written.
TEST_P(FailedClose, AfterTheFlushTheSaveIsDone) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  WriteFileBytes(target, kOldContent);
  if (GetParam().hardLinked) {
    ASSERT_EQ(::link(target.c_str(), folder.File("other.sav").c_str()), 0);
  }
  const std::string message = FailureOf([&] {
    FileReplacement file(target, GetParam().kind,
                         std::make_unique<FaultyFileSystem>(Faults{.closeFails = true}));
    file.Write(kNewContent);
    file.Commit();
  });
  EXPECT_EQ(message + " | " + ReadFileBytes(target), std::string("(no failure) | ") + kNewContent);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FailedClose,
    ::testing::Values(CloseCase{"Unnamed", false, NewFileKind::UnnamedWherePossible},
                      CloseCase{"Named", false, NewFileKind::Named},
                      CloseCase{"InPlace", true, NewFileKind::UnnamedWherePossible}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.description); });

// Where no unnamed file can be made, the named new file of a private file is
// private from its start, whatever the umask.
TEST(FileSystemWithoutUnnamedFiles, NewFileOfAPrivateFileIsPrivate) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  WriteFileBytes(target, kOldContent);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  const mode_t mask = ::umask(0);
  FileReplacement file(target, NewFileKind::UnnamedWherePossible,
                       std::make_unique<FaultyFileSystem>(Faults{.noUnnamedFiles = true}));
  ::umask(mask);
  file.Write(kNewContent);
  std::vector<std::string> names = folder.Names();
  std::erase(names, "roster.sav");
  ASSERT_EQ(names.size(), 1u);
  struct stat info {};
  ASSERT_EQ(::stat(folder.File(names[0]).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  file.Commit();
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFileBytes(target), kNewContent);
}

}  // namespace
}  // namespace tolvaro
