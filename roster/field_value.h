#pragma once

#include <cstdint>
#include <string>

namespace tolvaro {

enum class FieldKind { Integer, Text };

// One field's value in one record; `text` is used by text fields, `number`
// by integer fields. A null value holds neither.
struct FieldValue {
  bool isNull = true;
  std::int32_t number = 0;
  std::string text;

  friend bool operator==(const FieldValue&, const FieldValue&) = default;
};

struct FieldDef {
  std::string name;
  FieldKind kind = FieldKind::Integer;
  int size = 0;              // text limit in bytes; 0 for integer fields
  bool hidden = false;
  bool marksModified = true; // false only for RecId
};

}  // namespace tolvaro
