#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvaro {

// One value of a character as a reader sees it: a number of an integer
// field, or Windows-1251 text of a text field, or null.
struct RosterValue {
  bool isNull = true;
  bool isNumber = false;
  std::int32_t number = 0;
  // The text of a text field; valid until the roster changes next.
  std::string_view text;

  // The value as the field's text form reads it: an integer in decimal, a
  // text as stored, null as the empty text.
  std::string AsText() const;
};

}  // namespace tolvaro
