#pragma once

#include <chrono>

// The steady clock's reading in nanoseconds: the start probes report in it
// and the benchmarks that start them read it, on every system.
inline long long SteadyClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
