#pragma once

#include <string>

namespace tolvaro {

// What a step of the user did to the roster, for naming it in a menu.
enum class StepKind { NewCharacter, DeleteCharacter, EditField, Load };

struct StepInfo {
  StepKind kind = StepKind::EditField;
  int field = -1;         // EditField: the field written
  std::string character;  // DeleteCharacter, EditField: the character's name, or its player's
  std::string fileName;   // Load: the file as the user chose it

  friend bool operator==(const StepInfo&, const StepInfo&) = default;
};

}  // namespace tolvaro
