// A roster file used by two at once: a load while a save rewrites the file
// in place, two saves of one file over and over, and the clean-up of one
// save meeting the live new file of another. The other one runs beside the
// test: in a child process on a POSIX system, in a thread on Windows.

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "rosterfile/file_env.h"
#include "rosterfile/file_replacement.h"
#include "rosterfile/roster_file.h"
#include "tests/rosterfile/interrupted_save_rosters.h"
#include "tests/rosterfile/planting_env.h"
#include "tests/support/failure_of.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

using rosterfile::Env;
using rosterfile::FileReplacement;
using rosterfile::NewFileKind;
using rosterfile::SystemError;
using rosterfile::WritableFile;
using rosterfile::WritableFileWrapper;
using testing::Beside;
using testing::FailureOf;
using testing::FillRoster;
using testing::MakeHardLink;
using testing::PersTableWithFields;
using testing::PlantingEnv;
using testing::ReadFileBytes;
using testing::Signal;
using testing::TempFolder;
using testing::WriteFileBytes;

std::string KindName(NewFileKind kind) { return kind == NewFileKind::Named ? "Named" : "Unnamed"; }

// The text of another program's holding a file, as the system says it.
std::string HeldText() {
  const Env& env = rosterfile::SystemEnv();
  return env.ErrorText(env.BusyError());
}

// A roster of count characters and the bytes of its file.
struct Roster {
  Roster(int count, char letter) {
    FillRoster(table, count, letter);
    bytes = SaveRosterText(table);
  }
  PersTableWithFields table;
  std::string bytes;
};

// The failure of saving bytes over target, or "(no failure)".
std::string Save(const std::string& target, const std::string& bytes, NewFileKind kind,
                 Env& env = rosterfile::SystemEnv()) {
  return FailureOf([&] {
    FileReplacement file(target, kind, env);
    file.Write(bytes);
    file.Commit();
  });
}

// ---- a load during a rewrite in place ---------------------------------------

// A rewrite in place that, once it has emptied the file, lets a load start
// and waits a while before it writes the new content: the moment at which a
// load that took no lock found a shortened roster.
class PausingRewrite : public PlantingEnv {
 public:
  explicit PausingRewrite(Signal& emptied) : emptied_(emptied) {}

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

  std::unique_ptr<WritableFile> Plant(std::unique_ptr<WritableFile> file, bool target) override {
    if (!target) return file;
    return std::make_unique<PausingFile>(std::move(file), emptied_);
  }

  Signal& emptied_;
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
  Beside loader([&] {
    emptied.Wait();
    PersTableWithFields table;
    const std::string failure = FailureOf([&] { LoadRoster(table, target); });
    return failure == "(no failure)" ? std::to_string(table.RecordCount()) + " characters" : failure;
  });
  PausingRewrite env(emptied);
  EXPECT_EQ(Save(target, saved.bytes, NewFileKind::UnnamedWherePossible, env), "(no failure)");
  emptied.Send();  // in case the save ended before it emptied the file
  const std::string outcome = loader.Result();
  EXPECT_TRUE(outcome == "200 characters" || outcome == "Cannot open file \"" + target + "\". " + HeldText())
      << outcome;
  EXPECT_TRUE(ReadFileBytes(target) == saved.bytes);
}

// ---- saves of one file at once ------------------------------------------------

// The same file saved over and over by two at once: each save succeeds, or
// fails as for a file that another program holds; the file holds one whole
// roster, and nothing is left beside it.
class SavesAtOnce : public ::testing::TestWithParam<NewFileKind> {};

TEST_P(SavesAtOnce, EachSucceedsOrFailsCleanly) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  const Roster first(400, 'a');
  const Roster second(400, 'b');
  WriteFileBytes(target, first.bytes);
  const std::string held = "Cannot create file \"" + target + "\". " + HeldText();
  auto saveOften = [&](const Roster& roster) {
    std::string failures;
    for (int save = 0; save < 40; ++save) {
      const std::string failure = Save(target, roster.bytes, GetParam());
      if (failure != "(no failure)" && failure != held) failures += failure + "\n";
    }
    return failures;
  };
  Beside one([&] { return saveOften(first); });
  Beside other([&] { return saveOften(second); });
  EXPECT_EQ(one.Result(), "");
  EXPECT_EQ(other.Result(), "");
  const std::string content = ReadFileBytes(target);
  EXPECT_TRUE(content == first.bytes || content == second.bytes);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"roster.sav"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SavesAtOnce, ::testing::Values(NewFileKind::UnnamedWherePossible, NewFileKind::Named),
                         [](const ::testing::TestParamInfo<NewFileKind>& info) { return KindName(info.param); });

// A save of a new file whose complete new file has its temporary name
// stops just before the rename, while another save of the same file runs
// from start to end, clean-up of stale temporaries included. An unnamed new
// file gets its temporary name as when the target's name has been taken
// meanwhile.
class StoppedBeforeTheRename : public PlantingEnv {
 public:
  StoppedBeforeTheRename(Signal& stopped, Signal& otherDone, const std::string& target)
      : stopped_(stopped), otherDone_(otherDone), target_(target) {}

  SystemError ReplaceFile(const std::string& from, const std::string& to, WritableFile* heldTarget) override {
    stopped_.Send();
    otherDone_.Wait();
    return PlantingEnv::ReplaceFile(from, to, heldTarget);
  }

 private:
  class TargetNameTaken : public WritableFileWrapper {
   public:
    TargetNameTaken(std::unique_ptr<WritableFile> file, const std::string& target, SystemError taken)
        : WritableFileWrapper(std::move(file)), target_(target), taken_(taken) {}

    SystemError Name(const std::string& name) override {
      return name == target_ ? taken_ : WritableFileWrapper::Name(name);
    }

   private:
    std::string target_;
    SystemError taken_;
  };

  std::unique_ptr<WritableFile> Plant(std::unique_ptr<WritableFile> file, bool target) override {
    if (target) return file;
#ifdef _WIN32
    const SystemError taken = ERROR_FILE_EXISTS;
#else
    const SystemError taken = EEXIST;
#endif
    return std::make_unique<TargetNameTaken>(std::move(file), target_, taken);
  }

  Signal& stopped_;
  Signal& otherDone_;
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
  Beside otherSave([&] {
    stoppedSignal.Wait();
    const std::string failure = Save(target, other.bytes, GetParam());
    otherDone.Send();
    return failure;
  });
  StoppedBeforeTheRename env(stoppedSignal, otherDone, target);
  EXPECT_EQ(Save(target, stopped.bytes, GetParam(), env), "(no failure)");
  stoppedSignal.Send();  // in case the save ended before its rename
  EXPECT_EQ(otherSave.Result(), "(no failure)");
  EXPECT_TRUE(ReadFileBytes(target) == stopped.bytes);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"roster.sav"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, LiveNewFile, ::testing::Values(NewFileKind::UnnamedWherePossible, NewFileKind::Named),
                         [](const ::testing::TestParamInfo<NewFileKind>& info) { return KindName(info.param); });

}  // namespace
}  // namespace tolvaro
