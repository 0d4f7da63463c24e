#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "roster/error.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "tests/support/pers_table_with_fields.h"
#include "tests/support/test_files.h"

namespace tolvaro::testing {

using FieldTexts = std::vector<std::pair<std::string, std::string>>;

// Appends and posts a record whose named fields take the texts, as an editor
// would write them; the table is opened first when closed.
inline void AppendCharacter(PersTable& table, const FieldTexts& values) {
  if (!table.IsOpen()) table.Open();
  table.Append();
  for (const auto& [name, text] : values) table.FieldByName(name).SetAsString(text);
  table.Post();
}

// The value of a field of a row as text, null as the empty text.
inline std::string RowText(const PersTable& table, std::size_t row, int field) {
  const FieldValue& value = table.Row(row).at(static_cast<std::size_t>(field));
  if (value.isNull) return {};
  if (table.Def(field).kind == FieldKind::Integer) return std::to_string(value.number);
  return value.text;
}

// The current record's value of a named field as AsString reads it; throws
// the table's lookup failure for a field it lacks.
inline std::string FieldText(const PersTable& table, std::string_view field) {
  const int index = table.FieldIndex(field);
  if (index < 0) throw Error(table.Name() + ": Field '" + std::string(field) + "' not found");
  return ValueAsString(table.Def(index).kind, table.CurrentValue(index));
}

}  // namespace tolvaro::testing
