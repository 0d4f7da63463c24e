// Values and names quoted in messages: whole up to a readable length, else
// their start and "…"; the messages of ordinary values unchanged.

#include "roster/quoted_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "roster/integer_text.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "tests/support/cp1251.h"
#include "tests/support/failure_of.h"

namespace tolvaro {
namespace {

using ::tolvaro::testing::Cp1251;
using ::tolvaro::testing::FailureOf;

// The tests compare raw bytes in code page 1251, so the expected ellipsis is converted to that
// code page as well.
const std::string kEllipsis = Cp1251("…");

// n lines of "ab", each ended by lineBreak.
std::string Lines(int n, const std::string& lineBreak) {
  // For example, Lines(2, "\n") gives "ab\nab\n".
  std::string text;
  for (int i = 0; i < n; ++i) text += "ab" + lineBreak;
  return text;
}

struct QuoteCase {
  const char* name;
  std::string text;
  std::string quoted;
};

// Names each case by its label in gtest output.
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

class QuotedTextTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedTextTest, KeepsTheStartUpToTheBounds) {
  EXPECT_EQ(QuotedText(GetParam().text), GetParam().quoted);
}

// The bounds are 200 bytes and ten lines. A 201-byte text keeps 200 bytes plus the ellipsis. With
// eleven lines the tenth keeps its "ab" but not its break.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTextTest,
    ::testing::Values(
        QuoteCase{"empty", "", ""}, QuoteCase{"short", "abc", "abc"},
        QuoteCase{"at the length", std::string(200, '7'), std::string(200, '7')},
        QuoteCase{"one past the length", std::string(201, '7'), std::string(200, '7') + kEllipsis},
        QuoteCase{"huge", std::string(5'000'000, '7'), std::string(200, '7') + kEllipsis},
        QuoteCase{"letters of the code page", std::string(300, '\xE0'), std::string(200, '\xE0') + kEllipsis},
        // Nine breaks end ten lines, the last of them empty.
        QuoteCase{"ten lines", Lines(9, "\r\n"), Lines(9, "\r\n")},
        QuoteCase{"eleven lines", Lines(10, "\r\n") + "x", Lines(9, "\r\n") + "ab" + kEllipsis},
        QuoteCase{"lone LFs", Lines(10, "\n") + "x", Lines(9, "\n") + "ab" + kEllipsis},
        QuoteCase{"lone CRs", Lines(10, "\r") + "x", Lines(9, "\r") + "ab" + kEllipsis},
        QuoteCase{"CR LF at the length", std::string(199, '7') + "\r\n", std::string(199, '7') + kEllipsis},
        QuoteCase{"LF then CR", "a\n\rb", "a\n\rb"}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) {
      // gtest parameter names may hold only letters, digits and underscores, so spaces become
      // underscores.
      std::string name = info.param.name;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

// A table that fails on each of its messages that quote something.
class QuotingMessages : public ::testing::Test {
 protected:
  // The table is opened with a pending Insert, so its fields can be written and read and can fail
  // with their messages.
  QuotingMessages() {
    AddPersFields(table_);
    table_.Open();
    table_.Insert();
  }
  PersTable table_{"mdPers"};
};

TEST_F(QuotingMessages, OrdinaryValuesStandWhole) {
  EXPECT_EQ(InvalidIntegerMessage("abc", "S"), "'abc' is not a valid integer value for field 'S'");
  // A short value with a line break stands whole inside the message.
  EXPECT_EQ(InvalidIntegerMessage("42\r\n", "S"), "'42\r\n' is not a valid integer value for field 'S'");
  EXPECT_EQ(FailureOf([&] { table_.FieldByName("Age"); }), "mdPers: Field 'Age' not found");
  table_.Field(kName).SetAsString("Hero");
  EXPECT_EQ(FailureOf([&] { table_.Field(kName).AsFloat(); }), "'Hero' is not a valid floating point value");
}

TEST_F(QuotingMessages, HugeValuesAndNamesStandAsTheirStart) {
  // Five million bytes exceed the 200-byte bound, so every quote becomes the first 200 bytes plus
  // the ellipsis.
  const std::string huge(5'000'000, '9');
  const std::string start = std::string(200, '9') + kEllipsis;
  EXPECT_EQ(InvalidIntegerMessage(huge, huge),
            "'" + start + "' is not a valid integer value for field '" + start + "'");
  // A text too long for integer field S fails with the same shortened quote as
  // InvalidIntegerMessage. The short field name "S" stays whole.
  EXPECT_EQ(FailureOf([&] { table_.Field(kS).SetAsString(huge); }),
            "'" + start + "' is not a valid integer value for field 'S'");
  EXPECT_EQ(FailureOf([&] { table_.FieldByName(huge); }), "mdPers: Field '" + start + "' not found");
  // D takes the huge text as it is, and only the quote in the failure of AsFloat is shortened.
  table_.Field(kD).SetAsString(huge);
  EXPECT_EQ(FailureOf([&] { table_.Field(kD).AsFloat(); }), "'" + start + "' is not a valid floating point value");
}

}  // namespace
}  // namespace tolvaro
