// Process start to the first frame of the window on Windows: the tool beside
// a minimal Qt Widgets window built the same way (an empty one, and one that
// shows a line of text). Each start spawns a probe from this program's folder
// and takes the time from the spawn to the moment the probe reports its
// first frame, on the steady clock, which all processes share. The
// starts of the probes are interleaved in random order, so that a spell of
// other work on the machine weighs on all of them alike; the medians are
// compared.
//
//   start_bench.exe [STARTS]

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/ui/steady_clock_ns.h"

namespace {

struct Probe {
  const wchar_t* file;
  const char* name;
  std::vector<double> milliseconds;
};

std::wstring ThisFolder() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Milliseconds from the spawn to the first frame, or a negative value when
// the probe failed.
double StartToFirstFrame(const std::wstring& probe) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return -1;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + probe + L"\"";
  const long long started = SteadyClockNs();
  const BOOL spawned = CreateProcessW(probe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(writeEnd);
  if (!spawned) {
    CloseHandle(readEnd);
    return -1;
  }
  std::string reported;
  char buffer[64];
  DWORD got = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) reported.append(buffer, got);
  CloseHandle(readEnd);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  if (status != 0 || reported.empty()) return -1;
  return static_cast<double>(std::atoll(reported.c_str()) - started) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int starts = argc > 1 ? std::atoi(argv[1]) : 31;
  std::array<Probe, 3> probes{{{L"minimal_start_probe.exe", "MinimalQt", {}},
                               {L"minimal_text_start_probe.exe", "MinimalQtWithText", {}},
                               {L"tolvaro_start_probe.exe", "Tolvaro", {}}}};
  const std::wstring folder = ThisFolder();
  std::mt19937 shuffle(20261213);
  std::array<std::size_t, 3> order{0, 1, 2};
  for (int round = 0; round < starts; ++round) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (std::size_t which : order) {
      const double milliseconds = StartToFirstFrame(folder + probes[which].file);
      if (milliseconds < 0) {
        std::fprintf(stderr, "%s did not show its window\n", probes[which].name);
        return 1;
      }
      probes[which].milliseconds.push_back(milliseconds);
    }
  }
  for (const Probe& probe : probes) {
    std::printf("%-20s median %8.1f ms over %d starts\n", probe.name, Median(probe.milliseconds), starts);
  }
  const double tool = Median(probes[2].milliseconds);
  std::printf("Tolvaro / MinimalQt = %.2f, Tolvaro / MinimalQtWithText = %.2f\n",
              tool / Median(probes[0].milliseconds), tool / Median(probes[1].milliseconds));
  return 0;
}
