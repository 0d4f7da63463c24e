// A roster file used by two at once on Windows: a load while a save rewrites
// the file in place, and the clean-up of one save meeting the live new file
// of another. The other one runs in a thread of the test: the sharing of
// open files and their locks hold between handles, whatever process owns
// them. (The saves of one file over and over by two processes, and a save
// without /proc, are the POSIX system's tests.)

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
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
using testing::FailureOf;
using testing::FillRoster;
using testing::MakeHardLink;
using testing::PersTableWithFields;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

struct Roster {
  Roster(int count, char letter) {
    FillRoster(table, count, letter);
    bytes = SaveRosterText(table);
  }
  PersTableWithFields table;
  std::string bytes;
};

// A signal given once, however often it is sent.
class Signal {
 public:
  void Send() {
    if (!std::exchange(sent_, true)) promise_.set_value();
  }
  // Waits for a minute at most: a test that went astray ends.
  void Wait() { future_.wait_for(std::chrono::minutes(1)); }

 private:
  std::promise<void> promise_;
  std::shared_future<void> future_ = promise_.get_future().share();
  bool sent_ = false;
};

std::string LoadOutcome(const std::string& path) {
  PersTableWithFields table;
  const std::string failure = FailureOf([&] { LoadRoster(table, path); });
  return failure == "(no failure)" ? std::to_string(table.RecordCount()) + " characters" : failure;
}

// A rewrite in place that, once it has emptied the file, lets the load
// start and waits a while before it writes the new content.
class PausingRewrite : public EnvWrapper {
 public:
  explicit PausingRewrite(Signal& emptied) : EnvWrapper(rosterfile::SystemEnv()), emptied_(emptied) {}

  SystemError OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) override {
    const SystemError error = EnvWrapper::OpenForSave(path, file);
    if (error == 0 && file) file = std::make_unique<PausingFile>(std::move(file), emptied_);
    return error;
  }

 private:
  class PausingFile : public WritableFileWrapper {
   public:
    PausingFile(std::unique_ptr<WritableFile> file, Signal& emptied)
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
    Signal& emptied_;
    bool paused_ = false;
  };

  Signal& emptied_;
};

TEST(LoadDuringARewriteInPlace, WaitsAndReadsTheWholeNewRoster) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  const Roster old(300, 'a');
  const Roster saved(200, 'b');
  WriteFileBytes(target, old.bytes);
  MakeHardLink(target, folder.File("other.sav"));

  Signal emptied;
  std::string outcome;
  std::thread loader([&] {
    emptied.Wait();
    outcome = LoadOutcome(target);
  });
  PausingRewrite env(emptied);
  EXPECT_EQ(FailureOf([&] {
              FileReplacement file(target, NewFileKind::UnnamedWherePossible, env);
              file.Write(saved.bytes);
              file.Commit();
            }),
            "(no failure)");
  emptied.Send();
  loader.join();
  const std::string held =
      "Cannot open file \"" + target + "\". " + rosterfile::SystemEnv().ErrorText(ERROR_SHARING_VIOLATION);
  EXPECT_TRUE(outcome == "200 characters" || outcome == held) << outcome;
  EXPECT_TRUE(ReadFileBytes(target) == saved.bytes);
}

// A save of a new file that stops just before the rename of its complete new
// file, while another save of the same file runs from start to end.
class StoppedBeforeTheRename : public EnvWrapper {
 public:
  StoppedBeforeTheRename(Signal& stopped, Signal& otherDone)
      : EnvWrapper(rosterfile::SystemEnv()), stopped_(stopped), otherDone_(otherDone) {}

  SystemError ReplaceFile(const std::string& from, const std::string& to, WritableFile* heldTarget) override {
    stopped_.Send();
    otherDone_.Wait();
    return EnvWrapper::ReplaceFile(from, to, heldTarget);
  }

 private:
  Signal& stopped_;
  Signal& otherDone_;
};

// The other save's clean-up leaves the live new file alone: both saves
// succeed, and the stopped one, renaming last, leaves its roster.
TEST(LiveNewFile, IsNoStaleTemporaryToAnotherSave) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  const Roster stopped(100, 'a');
  const Roster other(100, 'b');
  Signal stoppedSignal;
  Signal otherDone;
  std::string otherFailure;
  std::thread otherSave([&] {
    stoppedSignal.Wait();
    otherFailure = FailureOf([&] {
      FileReplacement file(target);
      file.Write(other.bytes);
      file.Commit();
    });
    otherDone.Send();
  });
  StoppedBeforeTheRename env(stoppedSignal, otherDone);
  EXPECT_EQ(FailureOf([&] {
              FileReplacement file(target, NewFileKind::Named, env);
              file.Write(stopped.bytes);
              file.Commit();
            }),
            "(no failure)");
  stoppedSignal.Send();
  otherSave.join();
  EXPECT_EQ(otherFailure, "(no failure)");
  EXPECT_TRUE(ReadFileBytes(target) == stopped.bytes);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"roster.sav"});
}

}  // namespace
}  // namespace tolvaro
