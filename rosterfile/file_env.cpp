/*
 * Retries a system call while another open file holds its file, for at most kBusyWait, and trims
 * the closing full stops, blanks and line breaks from a system's error text.
 */
#include "rosterfile/file_env.h"

#include <chrono>
#include <string>
#include <thread>

namespace tolvaro::rosterfile {

SystemError RetryWhileBusy(const Env& env, const std::function<SystemError()>& attempt) {
  const auto deadline = std::chrono::steady_clock::now() + kBusyWait;
  for (;;) {
    const SystemError error = attempt();
    // The deadline is checked only after an attempt, so attempt runs at least once, and a busy
    // error is given back as it stands once the wait ends.
    if (!env.IsBusy(error) || std::chrono::steady_clock::now() >= deadline) return error;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string WithoutClosingStops(std::string text) {
  // For example, "Access is denied.\r\n" becomes "Access is denied".
  while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) {
    text.pop_back();
  }
  return text;
}

}  // namespace tolvaro::rosterfile
