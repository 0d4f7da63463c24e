#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tolvaro::fuzzing {

// Reports a broken property and ends the run so that libFuzzer keeps the
// input that broke it.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace tolvaro::fuzzing
