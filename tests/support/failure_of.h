#pragma once

#include <functional>
#include <string>

#include "roster/error.h"

namespace tolvaro::testing {

// The message of the Error that action throws, or "(no failure)".
inline std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no failure)";
}

}  // namespace tolvaro::testing
