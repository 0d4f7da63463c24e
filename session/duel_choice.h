#pragma once

#include <cstdint>

namespace tolvaro {

enum class DuelList { First, Second };

// One side's inputs of a duel as the duel page sets them; the side's
// character is the current record of its list.
struct DuelChoice {
  bool NoWeapon = false;
  bool Disarm = false;
  bool NoKill = false;
  bool NoCripple = false;
  std::int32_t Bonus = 0;
  std::int32_t Amount = 1;
};

}  // namespace tolvaro
