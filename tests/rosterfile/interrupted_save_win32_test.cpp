// A process ended at any point of the save of a large roster (as the task
// manager or a shutdown ends it): the file holds the old roster or the new
// one, never a part of either. What an ended save may leave beside it is a
// hidden new file, which the next save does not mind.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "tests/rosterfile/interrupted_save_fixture.h"
#include "tests/rosterfile/new_file_support.h"

namespace tolvaro {
namespace {

using testing::InterruptedSaveFixture;
using testing::IsTemporaryName;
using testing::kInterruptions;
using testing::kInterruptionSeed;
using testing::ReadFileBytes;
using testing::WideName;
using testing::WriteFileBytes;

constexpr UINT kEndedFromOutside = 0xE0D;

// The saving process (save_until_killed_win32.cpp), built beside the tests.
std::wstring SavingProgram() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  return self.substr(0, self.find_last_of(L'\\') + 1) + L"rosterfile_save_until_killed.exe";
}

// A saving process, started and waited for until it has built its rosters.
class SavingProcess {
 public:
  SavingProcess(const std::string& target, bool targetHoldsFirst) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command =
        L"\"" + SavingProgram() + L"\" \"" + WideName(target) + L"\" " + (targetHoldsFirst ? L"a" : L"b");
    started_ = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                &process_) != 0;
    ::CloseHandle(writeEnd);
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (started_ && ::ReadFile(readEnd, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
    ::CloseHandle(readEnd);
    ready_ = line == "ready";
  }
  ~SavingProcess() {
    if (!started_) return;
    ::TerminateProcess(process_.hProcess, kEndedFromOutside);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  SavingProcess(const SavingProcess&) = delete;
  SavingProcess& operator=(const SavingProcess&) = delete;

  bool Ready() const { return ready_; }

  // Ends the process where it stands; false when it had ended by itself.
  bool End() {
    ::TerminateProcess(process_.hProcess, kEndedFromOutside);
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code == kEndedFromOutside;
  }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  bool ready_ = false;
};

using InterruptedSave = InterruptedSaveFixture<::testing::Test>;

TEST_F(InterruptedSave, LeavesOneRosterWhole) {
  const std::string& first = first_->bytes;
  const std::string& second = second_->bytes;
  ASSERT_GT(first.size(), std::size_t{2} << 20);
  WriteFileBytes(target_, first);

  // Two saves here leave the first roster in place. Their time only spreads
  // the ends over the saving process's first two saves: it decides where
  // each end lands and nothing else.
  const auto started = std::chrono::steady_clock::now();
  SaveRoster(second_->table, target_);
  SaveRoster(first_->table, target_);
  const auto twoSaves = std::chrono::steady_clock::now() - started;
  std::mt19937 random(kInterruptionSeed);
  std::uniform_int_distribution<std::int64_t> delay(
      0, std::chrono::duration_cast<std::chrono::microseconds>(twoSaves).count());

  bool holdsFirst = true;
  for (int kill = 0; kill < kInterruptions; ++kill) {
    SavingProcess saving(target_, holdsFirst);
    ASSERT_TRUE(saving.Ready()) << "the saving process did not start";
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ASSERT_TRUE(saving.End()) << "a save failed in the saving process";

    const std::string content = ReadFileBytes(target_);
    ASSERT_TRUE(content == first || content == second)
        << "end " << kill << ": the file holds " << content.size() << " bytes of neither roster";
    holdsFirst = content == first;
    for (const std::string& name : folder_.Names()) {
      if (name == "roster.sav") continue;
      EXPECT_TRUE(IsTemporaryName(name)) << name;
      ::DeleteFileW(WideName(folder_.File(name)).c_str());
    }
  }
}

}  // namespace
}  // namespace tolvaro
