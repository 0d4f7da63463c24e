/*
 * Reads and writes one field of a PersTable's current record. Readers fetch the value through the
 * table's CurrentValue and convert it by field kind. Writers build a FieldValue of the field's
 * kind and hand it to the table's WriteValue, which needs a pending change.
 */
#include "roster/table_field.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "roster/error.h"
#include "roster/integer_text.h"
#include "roster/pers_table.h"
#include "roster/quoted_text.h"

namespace tolvaro {
double RoundHalfEven(double value) {
  // nearbyint honours the current rounding mode, which is to-nearest-even.
  return std::nearbyint(value);
}

const FieldDef& FieldReader::Def() const { return table_->Def(index_); }

const FieldValue& FieldReader::Value() const { return table_->CurrentValue(index_); }

bool FieldReader::IsNull() const { return Value().isNull; }

double ValueAsFloat(FieldKind kind, const FieldValue& value) {
  if (value.isNull) return 0.0;
  // Integer fields convert exactly, since every 32-bit integer fits a double.
  if (kind == FieldKind::Integer) return value.number;
  double result = 0.0;
  const char* begin = value.text.data();
  const char* end = begin + value.text.size();
  const auto parsed = std::from_chars(begin, end, result);
  // Empty text, text that is no number, and text with anything after the number, such as "1.5x",
  // all fail; the message quotes the text within QuotedText's bounds.
  if (value.text.empty() || parsed.ec != std::errc{} || parsed.ptr != end) {
    throw Error("'" + QuotedText(value.text) + "' is not a valid floating point value");
  }
  return result;
}

std::string ValueAsString(FieldKind kind, const FieldValue& value) {
  if (value.isNull) return {};
  if (kind == FieldKind::Integer) return FormatInteger(value.number);
  return value.text;
}

double FieldReader::AsFloat() const { return ValueAsFloat(Kind(), Value()); }

std::string FieldReader::AsString() const { return ValueAsString(Kind(), Value()); }

TableField::TableField(PersTable& table, int index) : FieldReader(table, index), table_(&table) {}

void TableField::SetAsFloat(double value) {
  // A text field stores to_chars' shortest round-trip text, which SetAsString then cuts; 32
  // characters hold any double.
  if (Kind() == FieldKind::Text) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    SetAsString(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    return;
  }
  const double rounded = RoundHalfEven(value);
  // The range test is negated, so NaN, which fails both comparisons, is rejected too; 2.5 rounds
  // to 2 and 3.5 to 4.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    throw Error(kInvalidFloatOperation);
  }
  FieldValue stored;
  stored.isNull = false;
  stored.number = static_cast<std::int32_t>(rounded);
  table_->WriteValue(Index(), std::move(stored));
}

void TableField::SetAsString(std::string_view text) {
  FieldValue stored;
  if (Kind() == FieldKind::Integer) {
    // Empty text leaves stored a default FieldValue, the same value Clear writes.
    if (!text.empty()) {
      const auto number = ParseIntegerText(text);
      if (!number) throw Error(InvalidIntegerMessage(text, Name()));
      stored.isNull = false;
      stored.number = *number;
    }
  } else {
    // The cut at NUL comes before the cut at Def().size, so "ab\0cd" in a field of size 1 stores
    // "a".
    text = text.substr(0, text.find('\0'));
    text = text.substr(0, static_cast<std::size_t>(Def().size));
    stored.isNull = false;
    stored.text = std::string(text);
  }
  table_->WriteValue(Index(), std::move(stored));
}

void TableField::Clear() { table_->WriteValue(Index(), FieldValue{}); }

}  // namespace tolvaro
