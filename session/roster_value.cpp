/*
 * Gives a reader's value as text, with integers formatted in decimal.
 */
#include "session/roster_value.h"

#include "roster/integer_text.h"

namespace tolvaro {

std::string RosterValue::AsText() const {
  if (isNull) return {};
  if (isNumber) return FormatInteger(number);
  return std::string(text);
}

}  // namespace tolvaro
