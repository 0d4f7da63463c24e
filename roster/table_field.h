#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "roster/field_value.h"

namespace tolvaro {

class PersTable;

// Nearest whole number, an exact half to the even neighbour: how an integer
// field stores a real number written into it.
double RoundHalfEven(double value);

// A field's value read as AsFloat and AsString read it (null as 0 and as
// the empty text); for readers that hold a value rather than a table.
double ValueAsFloat(FieldKind kind, const FieldValue& value);
std::string ValueAsString(FieldKind kind, const FieldValue& value);

// A field of a table's current record, for reading only. Reading without a
// current record gives null.
class FieldReader {
 public:
  FieldReader(const PersTable& table, int index) : table_(&table), index_(index) {}

  int Index() const { return index_; }
  const FieldDef& Def() const;
  const std::string& Name() const { return Def().name; }
  FieldKind Kind() const { return Def().kind; }

  bool IsNull() const;
  double AsFloat() const;
  std::string AsString() const;
  const FieldValue& Value() const;

 private:
  const PersTable* table_;
  int index_;
};

// A field of a table's current record, read and written. Writing needs a
// pending change. Only a table that may be written hands one out.
class TableField : public FieldReader {
 public:
  TableField(PersTable& table, int index);

  // Rounds to the nearest whole number, an exact half to the even neighbour.
  void SetAsFloat(double value);
  // Integer field: the empty text gives null, other text must be integer text.
  // Text field: cut at the first NUL and at the field's size; "" stays non-null.
  void SetAsString(std::string_view text);
  void Clear();

 private:
  PersTable* table_;
};

}  // namespace tolvaro
