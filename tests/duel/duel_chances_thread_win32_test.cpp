// The duel's chances on a thread that Windows made itself (CreateThread, as
// a library's worker or a thread pool gets one): such a thread starts with
// the x87 unit at 53 bits of precision, yet the chances come out with the
// 80-bit format's bits, the same as on the main thread.

#include <windows.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "duel/duel_chances.h"
#include "tests/duel/duel_value_pairs.h"
#include "tests/duel/x87_precision.h"

namespace tolvaro {
namespace {

using testing::X87Precision;

bool SameBits(const DuelChances& x, const DuelChances& y) {
  return std::bit_cast<std::uint64_t>(x.Chance1) == std::bit_cast<std::uint64_t>(y.Chance1) &&
         std::bit_cast<std::uint64_t>(x.Chance2) == std::bit_cast<std::uint64_t>(y.Chance2);
}

struct ThreadWork {
  const std::vector<std::pair<double, double>>* pairs = nullptr;
  X87Precision precision = X87Precision::Bits64;
  std::vector<DuelChances> chances;            // as the duel works them out
  std::vector<DuelChances> hardwareChances;    // in long double on this thread
};

DWORD WINAPI WorkOutChances(void* parameter) {
  auto& work = *static_cast<ThreadWork*>(parameter);
  work.precision = testing::CurrentX87Precision();
  for (const auto& [a, b] : *work.pairs) {
    work.chances.push_back(DuelChancesOf(a, b));
    work.hardwareChances.push_back(DuelChancesIn<long double>(a, b));
  }
  return 0;
}

TEST(DuelChancesOnASystemThread, HaveTheExtendedFormatsBits) {
  std::mt19937_64 engine(20240611);
  const std::vector<std::pair<double, double>> pairs = testing::DuelValuePairs(engine);
  std::vector<DuelChances> expected;
  {
    const testing::ScopedX87Precision extended(X87Precision::Bits64);
    for (const auto& [a, b] : pairs) expected.push_back(DuelChancesIn<long double>(a, b));
  }

  ThreadWork work;
  work.pairs = &pairs;
  const HANDLE thread = ::CreateThread(nullptr, 0, WorkOutChances, &work, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);

  // The thread really computes long double at a lower precision: without
  // the emulation the chances would differ.
  EXPECT_EQ(work.precision, X87Precision::Bits53);
  std::size_t hardwareDiffers = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) hardwareDiffers += SameBits(work.hardwareChances[i], expected[i]) ? 0 : 1;
  EXPECT_GT(hardwareDiffers, 0u);

  ASSERT_EQ(work.chances.size(), pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    ASSERT_TRUE(SameBits(work.chances[i], expected[i])) << "a = " << pairs[i].first << ", b = " << pairs[i].second;
  }
}

}  // namespace
}  // namespace tolvaro
