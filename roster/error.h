#pragma once

#include <stdexcept>
#include <string>

namespace tolvaro {

// The one failure type of the system. what() is the message text the user
// sees (8-bit Windows-1251). It ends the user's action that ran the core
// code: the window's handler of that action catches it and shows the text.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Messages of real arithmetic faults, shared by the formulas and the duel.
inline constexpr const char* kInvalidFloatOperation = "Invalid floating point operation";
inline constexpr const char* kFloatDivisionByZero = "Floating point division by zero";

}  // namespace tolvaro
