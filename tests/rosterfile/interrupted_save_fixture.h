#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/rosterfile/interrupted_save_rosters.h"

namespace tolvaro::testing {

// How often a save is interrupted in a test, and the seed of the moments.
inline constexpr int kInterruptions = 24;
inline constexpr std::uint32_t kInterruptionSeed = 20;

// The two rosters saved over each other, built once for the whole suite,
// and the file in a folder of its own that they are saved over. Base is
// ::testing::Test or a ::testing::TestWithParam.
template <typename Base>
class InterruptedSaveFixture : public Base {
 protected:
  static void SetUpTestSuite() {
    first_ = new SavedRoster('a');
    second_ = new SavedRoster('b');
  }
  static void TearDownTestSuite() {
    delete first_;
    delete second_;
    first_ = second_ = nullptr;
  }

  static inline SavedRoster* first_ = nullptr;
  static inline SavedRoster* second_ = nullptr;
  TempFolder folder_;
  std::string target_ = folder_.File("roster.sav");
};

}  // namespace tolvaro::testing
