// Holds the integer grammar of field writes against the fuzzer's own reading
// of it, checks that every accepted number reads back from its decimal text
// and its hexadecimal forms, and that a field write takes the number, gives
// null for the empty text, or fails with the message naming text and field
// while the field keeps its value.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_failure.h"
#include "fuzz/roster/reference_integer.h"
#include "roster/error.h"
#include "roster/integer_text.h"
#include "roster/pers_table.h"
#include "roster/quoted_text.h"

namespace {

using tolvaro::fuzzing::Fail;

std::string Shown(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string("nothing");
}

void CheckParse(const std::string& text) {
  const auto parsed = tolvaro::ParseIntegerText(text);
  const auto expected = tolvaro::fuzzing::ReferenceInteger(text);
  if (parsed != expected) Fail("[" + text + "] gave " + Shown(parsed) + ", expected " + Shown(expected));
}

void CheckFormats(std::int32_t value) {
  const std::string decimal = tolvaro::FormatInteger(value);
  if (decimal != std::to_string(value)) Fail("FormatInteger(" + std::to_string(value) + ") gave " + decimal);
  const auto pattern = static_cast<std::uint32_t>(value);
  char hex[16];
  for (const char* format : {"$%X", "0x%x", "X%08X", "x%x"}) {
    std::snprintf(hex, sizeof hex, format, pattern);
    for (const std::string& text : {decimal, std::string(hex), "  +" + std::string(hex)}) {
      if (tolvaro::ParseIntegerText(text) != value) Fail("[" + text + "] does not read back as " + decimal);
    }
  }
  std::snprintf(hex, sizeof hex, "-$%X", ~pattern + 1u);
  if (tolvaro::ParseIntegerText(hex) != value) Fail(std::string("[") + hex + "] does not read back as " + decimal);
}

// The text written into an integer field that held 7.
void CheckFieldWrite(const std::string& text) {
  tolvaro::PersTable table("mdPers");
  tolvaro::FieldDef field;
  field.name = "S";
  table.AddField(field);
  table.Open();
  table.Append();
  table.Field(1).SetAsFloat(7);
  const auto expected = tolvaro::fuzzing::ReferenceInteger(text);
  try {
    table.Field(1).SetAsString(text);
  } catch (const tolvaro::Error& e) {
    if (text.empty() || expected) Fail("[" + text + "] refused: " + e.what());
    // The message quotes the text whole, or its start and an ellipsis; what()
    // ends at a zero byte of the text, as the message box would show it.
    const std::string quoted = tolvaro::QuotedText(text);
    if (quoted != text) {
      const std::string_view start(quoted.data(), quoted.size() - 1);
      if (quoted.back() != '\x85' || !std::string_view(text).starts_with(start)) Fail("the message quotes no start");
    }
    const std::string message = "'" + quoted + "' is not a valid integer value for field 'S'";
    if (std::strcmp(e.what(), message.c_str()) != 0) Fail(std::string("message ") + e.what());
    if (table.Field(1).AsString() != "7") Fail("a refused write changed the field");
    return;
  }
  if (text.empty()) {
    if (!table.Field(1).IsNull()) Fail("the empty text did not make the field null");
  } else if (!expected) {
    Fail("[" + text + "] accepted as " + table.Field(1).AsString());
  } else if (table.Field(1).AsString() != std::to_string(*expected) || table.Field(1).AsFloat() != *expected) {
    Fail("[" + text + "] stored as " + table.Field(1).AsString());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckParse(text);
  CheckFieldWrite(text);
  if (const auto value = tolvaro::ParseIntegerText(text)) CheckFormats(*value);
  if (size >= 4) {
    std::int32_t raw;
    std::memcpy(&raw, data, sizeof raw);
    CheckFormats(raw);
  }
  return 0;
}
