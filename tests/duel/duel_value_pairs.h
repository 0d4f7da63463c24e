#pragma once

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace tolvaro::testing {

// Pairs of the values that the chances divide, as the duel makes them: a
// value with its bonus, divided by 1.5 per opponent beyond the first; then
// equal values against one and two opponents, where the thresholds lie.
// Pairs that sum to zero (no chances at all) are left out.
inline std::vector<std::pair<double, double>> DuelValuePairs(std::mt19937_64& engine) {
  std::vector<std::pair<double, double>> pairs;
  std::uniform_int_distribution<int> value(-20000, 20000);
  std::uniform_int_distribution<int> bonus(-100, 100);
  std::uniform_int_distribution<int> amount(1, 4);
  const auto effective = [&]() {
    const double withBonus = (value(engine) * static_cast<double>(100 + bonus(engine))) / 100.0;
    return withBonus / std::pow(1.5, amount(engine) - 1);
  };
  for (int i = 0; i < 200000; ++i) {
    const double a = effective();
    const double b = effective();
    if (a + b != 0) pairs.emplace_back(a, b);
  }
  for (int x = 1; x <= 20000; ++x) {
    pairs.emplace_back(x, x);
    pairs.emplace_back(x / 1.5, x / 1.5);
    pairs.emplace_back(x, x / 1.5);
    pairs.emplace_back(x, x * 150.0 / 100.0);
  }
  return pairs;
}

}  // namespace tolvaro::testing
