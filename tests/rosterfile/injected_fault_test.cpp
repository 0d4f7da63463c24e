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

#include "rosterfile/file_env.h"
#include "rosterfile/file_replacement.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

using rosterfile::EnvWrapper;
using rosterfile::FileReplacement;
using rosterfile::NewFileKind;
using rosterfile::SystemError;
using rosterfile::WritableFile;
using rosterfile::WritableFileWrapper;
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
class FaultyFile : public WritableFileWrapper {
 public:
  FaultyFile(std::unique_ptr<WritableFile> file, const Faults& faults)
      : WritableFileWrapper(std::move(file)), faults_(faults) {}

  SystemError Close() override {
    const SystemError error = WritableFileWrapper::Close();
    return faults_.closeFails ? EIO : error;
  }

 private:
  const Faults& faults_;
};

// The system's calls with the given faults.
class FaultyEnv : public EnvWrapper {
 public:
  explicit FaultyEnv(Faults faults) : EnvWrapper(rosterfile::SystemEnv()), faults_(faults) {}

  SystemError OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) override {
    return Wrapped(EnvWrapper::OpenForSave(path, file), file);
  }
  SystemError CreateUnnamedFile(const std::string& folder, bool privateFile,
                                std::unique_ptr<WritableFile>& file) override {
    if (faults_.noUnnamedFiles) return EOPNOTSUPP;
    return Wrapped(EnvWrapper::CreateUnnamedFile(folder, privateFile, file), file);
  }
  SystemError CreateNamedFile(const std::string& name, bool privateFile,
                              std::unique_ptr<WritableFile>& file) override {
    return Wrapped(EnvWrapper::CreateNamedFile(name, privateFile, file), file);
  }

 private:
  SystemError Wrapped(SystemError error, std::unique_ptr<WritableFile>& file) {
    if (error == 0 && file) file = std::make_unique<FaultyFile>(std::move(file), faults_);
    return error;
  }

  Faults faults_;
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
    FaultyEnv env(Faults{.closeFails = true});
    FileReplacement file(target, GetParam().kind, env);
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
  FaultyEnv env(Faults{.noUnnamedFiles = true});
  const mode_t mask = ::umask(0);
  FileReplacement file(target, NewFileKind::UnnamedWherePossible, env);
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
