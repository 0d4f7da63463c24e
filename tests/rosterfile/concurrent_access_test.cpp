// A roster file used by more than one process at once: a load while another
// process rewrites the file in place, two saves of one file at once, the
// clean-up of one save meeting the live new file of another, and a save
// where /proc cannot be seen.

#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "rosterfile/file_env.h"
#include "rosterfile/file_replacement.h"
#include "rosterfile/roster_file.h"
#include "tests/rosterfile/interrupted_save_rosters.h"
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
using testing::ChildProcess;
using testing::FailureOf;
using testing::FillRoster;
using testing::MakeHardLink;
using testing::PersTableWithFields;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

std::string KindName(NewFileKind kind) { return kind == NewFileKind::Named ? "Named" : "Unnamed"; }

// A roster of count characters and the bytes of its file.
struct Roster {
  Roster(int count, char letter) {
    FillRoster(table, count, letter);
    bytes = SaveRosterText(table);
  }
  PersTableWithFields table;
  std::string bytes;
};

// One end of a pipe each way between this process and a child: a byte sent
// is a signal that the other waits for.
class Signal {
 public:
  Signal() {
    if (::pipe(ends_) != 0) throw std::runtime_error("pipe");
  }
  ~Signal() {
    for (const int end : ends_) ::close(end);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void Send() const { [[maybe_unused]] const ssize_t sent = ::write(ends_[1], "!", 1); }
  // Waits for a signal, for a minute at most: a test that went astray ends.
  void Wait() const {
    pollfd ready{ends_[0], POLLIN, 0};
    if (::poll(&ready, 1, 60000) != 1) return;
    char got = 0;
    [[maybe_unused]] const ssize_t read = ::read(ends_[0], &got, 1);
  }

 private:
  int ends_[2];
};

// How a load of path in a process of its own ends: the number of
// characters it gave, or its failure.
std::string LoadOutcome(const std::string& path) {
  PersTableWithFields table;
  const std::string failure = FailureOf([&] { LoadRoster(table, path); });
  return failure == "(no failure)" ? std::to_string(table.RecordCount()) + " characters" : failure;
}

// ---- a load during a rewrite in place ---------------------------------------

// A rewrite in place that, once it has emptied the file, tells a loading
// process to start and waits a while before it writes the new content: the
// moment at which a load that took no lock found a shortened roster.
class PausingRewrite : public EnvWrapper {
 public:
  explicit PausingRewrite(const Signal& emptied) : EnvWrapper(rosterfile::SystemEnv()), emptied_(emptied) {}

  SystemError OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) override {
    const SystemError error = EnvWrapper::OpenForSave(path, file);
    if (error == 0 && file) file = std::make_unique<PausingFile>(std::move(file), emptied_);
    return error;
  }

 private:
  class PausingFile : public WritableFileWrapper {
   public:
    PausingFile(std::unique_ptr<WritableFile> file, const Signal& emptied)
        : WritableFileWrapper(std::move(file)), emptied_(emptied) {}

    SystemError Empty() override {
      const SystemError error = WritableFileWrapper::Empty();
      if (!std::exchange(paused_, true)) {
        emptied_.Send();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
      return error;
    }

   private:
    const Signal& emptied_;
    bool paused_ = false;
  };

  const Signal& emptied_;
};

// The load waits for the save and reads the new roster whole; a save that
// held the file longer than a load waits would make the load fail as for a
// file that another program holds. Never a part of a roster.
TEST(LoadDuringARewriteInPlace, WaitsAndReadsTheWholeNewRoster) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  const Roster old(300, 'a');
  const Roster saved(200, 'b');
  WriteFileBytes(target, old.bytes);
  MakeHardLink(target, folder.File("other.sav"));

  Signal emptied;
  ChildProcess loader([&] {
    emptied.Wait();
    return LoadOutcome(target);
  });
  PausingRewrite env(emptied);
  EXPECT_EQ(FailureOf([&] {
              FileReplacement file(target, NewFileKind::UnnamedWherePossible, env);
              file.Write(saved.bytes);
              file.Commit();
            }),
            "(no failure)");
  emptied.Send();  // in case the save ended before it emptied the file
  const std::string outcome = loader.Result();
  EXPECT_TRUE(outcome == "200 characters" ||
              outcome == "Cannot open file \"" + target + "\". Resource temporarily unavailable")
      << outcome;
  EXPECT_TRUE(ReadFileBytes(target) == saved.bytes);
}

// ---- saves of one file at once ------------------------------------------------

// The same file saved over and over by two processes at once: each save
// succeeds, or fails as for a file that another program holds; the file
// holds one whole roster, and nothing is left beside it.
class SavesAtOnce : public ::testing::TestWithParam<NewFileKind> {};

TEST_P(SavesAtOnce, EachSucceedsOrFailsCleanly) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  const Roster first(400, 'a');
  const Roster second(400, 'b');
  WriteFileBytes(target, first.bytes);
  const std::string busy = "Cannot create file \"" + target + "\". Resource temporarily unavailable";
  auto saveOften = [&](const Roster& roster) {
    std::string failures;
    for (int save = 0; save < 40; ++save) {
      const std::string failure = FailureOf([&] {
        FileReplacement file(target, GetParam());
        file.Write(roster.bytes);
        file.Commit();
      });
      if (failure != "(no failure)" && failure != busy) failures += failure + "\n";
    }
    return failures;
  };
  ChildProcess one([&] { return saveOften(first); });
  ChildProcess other([&] { return saveOften(second); });
  EXPECT_EQ(one.Result(), "");
  EXPECT_EQ(other.Result(), "");
  const std::string content = ReadFileBytes(target);
  EXPECT_TRUE(content == first.bytes || content == second.bytes);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"roster.sav"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SavesAtOnce, ::testing::Values(NewFileKind::UnnamedWherePossible, NewFileKind::Named),
                         [](const ::testing::TestParamInfo<NewFileKind>& info) { return KindName(info.param); });

// A save whose complete new file has its temporary name stops just before
// the rename, while another process saves the same file from start to end,
// clean-up of stale temporaries included. An unnamed new file gets its
// temporary name as when the target's name has been taken meanwhile.
class StoppedBeforeTheRename : public EnvWrapper {
 public:
  StoppedBeforeTheRename(const Signal& stopped, const Signal& otherDone, const std::string& target)
      : EnvWrapper(rosterfile::SystemEnv()), stopped_(stopped), otherDone_(otherDone), target_(target) {}

  SystemError CreateUnnamedFile(const std::string& folder, bool privateFile,
                                std::unique_ptr<WritableFile>& file) override {
    const SystemError error = EnvWrapper::CreateUnnamedFile(folder, privateFile, file);
    if (error == 0) file = std::make_unique<TargetNameTaken>(std::move(file), target_);
    return error;
  }
  SystemError ReplaceFile(const std::string& from, const std::string& to, WritableFile* heldTarget) override {
    stopped_.Send();
    otherDone_.Wait();
    return EnvWrapper::ReplaceFile(from, to, heldTarget);
  }

 private:
  class TargetNameTaken : public WritableFileWrapper {
   public:
    TargetNameTaken(std::unique_ptr<WritableFile> file, const std::string& target)
        : WritableFileWrapper(std::move(file)), target_(target) {}

    SystemError Name(const std::string& name) override {
      return name == target_ ? EEXIST : WritableFileWrapper::Name(name);
    }

   private:
    std::string target_;
  };

  const Signal& stopped_;
  const Signal& otherDone_;
  std::string target_;
};

class LiveNewFile : public ::testing::TestWithParam<NewFileKind> {};

// The other save's clean-up leaves the stopped save's new file alone: both
// saves succeed, and the stopped one, renaming last, leaves its roster.
TEST_P(LiveNewFile, IsNoStaleTemporaryToAnotherSave) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  const Roster stopped(100, 'a');
  const Roster other(100, 'b');
  Signal stoppedSignal;
  Signal otherDone;
  ChildProcess otherSave([&] {
    stoppedSignal.Wait();
    const std::string failure = FailureOf([&] {
      FileReplacement file(target, GetParam());
      file.Write(other.bytes);
      file.Commit();
    });
    otherDone.Send();
    return failure;
  });
  StoppedBeforeTheRename env(stoppedSignal, otherDone, target);
  EXPECT_EQ(FailureOf([&] {
              FileReplacement file(target, GetParam(), env);
              file.Write(stopped.bytes);
              file.Commit();
            }),
            "(no failure)");
  stoppedSignal.Send();  // in case the save ended before its rename
  EXPECT_EQ(otherSave.Result(), "(no failure)");
  EXPECT_TRUE(ReadFileBytes(target) == stopped.bytes);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"roster.sav"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, LiveNewFile, ::testing::Values(NewFileKind::UnnamedWherePossible, NewFileKind::Named),
                         [](const ::testing::TestParamInfo<NewFileKind>& info) { return KindName(info.param); });

// ---- a save without /proc ---------------------------------------------------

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
  Roster roster(50, 'a');
  const std::string outcome = testing::RunInChild([&] {
    if (!HideProc()) return std::string("cannot hide /proc");
    std::string outcome = FailureOf([&] { SaveRoster(roster.table, target); });
    WriteFileBytes(target, "old content");
    return outcome + " | " + FailureOf([&] { SaveRoster(roster.table, target); });
  });
  if (outcome == "cannot hide /proc") GTEST_SKIP() << "this process may not mount over /proc in a namespace of its own";
  EXPECT_EQ(outcome, "(no failure) | (no failure)");
  EXPECT_TRUE(ReadFileBytes(target) == roster.bytes);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"roster.sav"});
}

}  // namespace
}  // namespace tolvaro
