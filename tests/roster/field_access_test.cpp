/*
 * Exercises TableField reads and writes on a PersTable. It checks the null state of fresh or
 * missing records, how doubles are rounded half to even into 32-bit integers, which integer texts
 * are accepted, and how texts are cut at a zero byte and at each field's byte limit. It also
 * covers when a write marks the table as modified and when writes are refused outside edit or
 * insert mode. Most tests share the FieldAccessTest fixture, which adds the character fields,
 * opens the table and inserts a pending record; the refusal and missing-record tests build their
 * own table to reach other states.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "roster/error.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "tests/support/cp1251.h"

namespace tolvaro {
namespace {

using ::tolvaro::testing::Cp1251;

// The 32-bit bounds that integer fields must reach exactly, on both the float and the text path.
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// An open character table with a pending new record to write into.
class FieldAccessTest : public ::testing::Test {
 protected:
  // Fields are added before Open, and Insert leaves a new record pending, so every test can write
  // at once without its own setup.
  FieldAccessTest() {
    AddPersFields(table_);
    table_.Open();
    table_.Insert();
  }

  // The table name is the one error messages are expected to carry.
  PersTable table_{"mdPers"};
};

// The loop starts at kLogin and RecId is checked on its own: after Insert, RecId already has a
// value while every other field is null and reads as an empty text. A null integer reads as 0 when
// read as a float.
TEST_F(FieldAccessTest, NewRecordHoldsNullsButItsRecId) {
  for (int field = kLogin; field < kPersFieldCount; ++field) {
    TableField f = table_.Field(field);
    EXPECT_TRUE(f.IsNull()) << f.Name();
    EXPECT_EQ(f.AsString(), "") << f.Name();
  }
  EXPECT_EQ(table_.Field(kS).AsFloat(), 0.0);
  EXPECT_FALSE(table_.Field(kRecId).IsNull());
}

// A double written to M, the int32 expected in storage, and the text it then reads back as.
struct FloatWriteCase {
  double written;
  std::int32_t stored;
  const char* text;
};

class FloatWriteTest : public FieldAccessTest, public ::testing::WithParamInterface<FloatWriteCase> {};

TEST_P(FloatWriteTest, RoundsHalfToEvenAndReadsBack) {
  const FloatWriteCase& c = GetParam();
  TableField m = table_.Field(kM);
  m.SetAsFloat(c.written);
  EXPECT_FALSE(m.IsNull());
  EXPECT_EQ(m.Value().number, c.stored);
  EXPECT_EQ(m.AsFloat(), static_cast<double>(c.stored));
  EXPECT_EQ(m.AsString(), c.text);
}

// Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -0.5 to 0). Values just off a half
// round normally, and -2147483648.5 rounds to even -2147483648, which still fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FloatWriteTest,
    ::testing::Values(FloatWriteCase{2.5, 2, "2"}, FloatWriteCase{3.5, 4, "4"}, FloatWriteCase{-2.5, -2, "-2"},
                      FloatWriteCase{0.5, 0, "0"}, FloatWriteCase{1.5, 2, "2"}, FloatWriteCase{-0.5, 0, "0"},
                      FloatWriteCase{-1.5, -2, "-2"}, FloatWriteCase{2.4999999, 2, "2"},
                      FloatWriteCase{2.5000001, 3, "3"}, FloatWriteCase{199.21875, 199, "199"},
                      FloatWriteCase{-7.0, -7, "-7"}, FloatWriteCase{100.0, 100, "100"},
                      FloatWriteCase{1000000000.5, 1000000000, "1000000000"},
                      FloatWriteCase{2147483647.0, kInt32Max, "2147483647"},
                      FloatWriteCase{-2147483648.0, kInt32Min, "-2147483648"},
                      FloatWriteCase{-2147483648.5, kInt32Min, "-2147483648"}));

// 2147483648.5 rounds past the maximum, -2147483649 lies below the minimum, and 1e300 and NaN have
// no 32-bit value. Each must throw and leave the earlier 300 in place.
TEST_F(FieldAccessTest, FloatBeyondThe32BitRangeFailsAndKeepsTheValue) {
  TableField m = table_.Field(kM);
  m.SetAsFloat(300);
  for (double tooLarge : {2147483647.5 + 1.0, -2147483649.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
    try {
      m.SetAsFloat(tooLarge);
      ADD_FAILURE() << "stored " << tooLarge;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    EXPECT_EQ(m.AsString(), "300");
  }
}

struct IntegerTextWriteCase {
  const char* text;
  std::optional<std::int32_t> stored;  // nothing: the field becomes null
};

class IntegerTextWriteTest : public FieldAccessTest, public ::testing::WithParamInterface<IntegerTextWriteCase> {};

// Writing 3 first means a null result proves that the empty text cleared a stored value.
TEST_P(IntegerTextWriteTest, StoresTheNumberOrNull) {
  const IntegerTextWriteCase& c = GetParam();
  TableField s = table_.Field(kS);
  s.SetAsFloat(3);
  s.SetAsString(c.text);
  if (c.stored) {
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s.Value().number, *c.stored);
  } else {
    EXPECT_TRUE(s.IsNull());
    EXPECT_EQ(s.AsFloat(), 0.0);
  }
}

// Accepted forms include leading spaces, a plus sign, and hex with $ or 0x. "$FFFFFFFF" takes the
// 32-bit pattern, giving -1, and an empty text makes the field null instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Accepted, IntegerTextWriteTest,
    ::testing::Values(IntegerTextWriteCase{"  12", 12}, IntegerTextWriteCase{"+5", 5}, IntegerTextWriteCase{"$1F", 31},
                      IntegerTextWriteCase{"0x1F", 31}, IntegerTextWriteCase{"-7", -7},
                      IntegerTextWriteCase{"$FFFFFFFF", -1}, IntegerTextWriteCase{"2147483647", kInt32Max},
                      IntegerTextWriteCase{"-2147483648", kInt32Min}, IntegerTextWriteCase{"", std::nullopt}));

class InvalidIntegerTextTest : public FieldAccessTest, public ::testing::WithParamInterface<const char*> {};

// A refused text must throw an Error naming the text and the field, leave the field null and leave
// the table unmodified.
TEST_P(InvalidIntegerTextTest, FailsNamingTextAndFieldAndChangesNothing) {
  const std::string text = GetParam();
  TableField s = table_.Field(kS);
  table_.Field(kRecId).SetAsFloat(77);  // leaves the change unmodified
  ASSERT_FALSE(table_.Modified());
  try {
    s.SetAsString(text);
    ADD_FAILURE() << "accepted [" << text << "]";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value for field 'S'");
  }
  EXPECT_TRUE(s.IsNull());
  EXPECT_FALSE(table_.Modified());
}

// Rejected texts include trailing spaces, a leading tab, decimals, values one past either bound, a
// prefix or sign with no digits, a doubled sign, and nine hex digits, which exceed 32 bits.
INSTANTIATE_TEST_SUITE_P(Rejected, InvalidIntegerTextTest,
                         ::testing::Values("abc", "12 ", "1.5", "2147483648", "-2147483649", "\t5", " ", "$", "0x",
                                           "+", "--1", "$100000000"));

// A refused text leaves an earlier value untouched; it does not null the field.
TEST_F(FieldAccessTest, InvalidIntegerTextKeepsAStoredValue) {
  TableField s = table_.Field(kS);
  s.SetAsFloat(4);
  EXPECT_THROW(s.SetAsString("four"), Error);
  EXPECT_EQ(s.AsString(), "4");
}

struct TextWriteCase {
  PersField field;
  std::string written;
  std::string stored;
};

class TextWriteTest : public FieldAccessTest, public ::testing::WithParamInterface<TextWriteCase> {};

// The case table below gives Name and Login a 50-byte limit and D a 1000-byte limit.
TEST_P(TextWriteTest, CutsAtTheFirstZeroByteAndAtTheLimit) {
  const TextWriteCase& c = GetParam();
  TableField field = table_.Field(c.field);
  field.SetAsString(c.written);
  EXPECT_FALSE(field.IsNull());
  EXPECT_EQ(field.AsString(), c.stored);
}

std::string Repeat(std::string_view piece, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += piece;
  return result;
}

// "Ёж" is 2 bytes in Windows-1251, so 30 repeats give 60 bytes, cut to 25 repeats. Bytes after the
// first zero are dropped, and other byte values, including 0xFF and the unassigned 0x98, are
// stored as they are.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextWriteTest,
    ::testing::Values(
        TextWriteCase{kName, std::string(60, 'n'), std::string(50, 'n')},
        TextWriteCase{kName, std::string(50, 'n'), std::string(50, 'n')},
        TextWriteCase{kLogin, std::string(51, 'l'), std::string(50, 'l')},
        TextWriteCase{kD, std::string(1200, 'd'), std::string(1000, 'd')},
        TextWriteCase{kD, std::string(1000, 'd'), std::string(1000, 'd')},
        // The limits count bytes of Windows-1251 text: one per Cyrillic letter.
        TextWriteCase{kName, Repeat(Cp1251("Ёж"), 30), Repeat(Cp1251("Ёж"), 25)},
        TextWriteCase{kLogin, Cp1251("Игрок №1"), Cp1251("Игрок №1")},
        TextWriteCase{kD, "line one\r\nline two", "line one\r\nline two"},
        TextWriteCase{kD, std::string("before\0after", 12), "before"},
        TextWriteCase{kName, std::string("\0hidden", 7), ""},
        TextWriteCase{kName, "", ""},
        TextWriteCase{kD, "\xFF\x98\x01\x7F", "\xFF\x98\x01\x7F"}));

// Empty text and null are distinct states: only Clear makes the field null, though both read back
// as "".
TEST_F(FieldAccessTest, EmptyTextIsStoredAsAValueNotAsNull) {
  TableField name = table_.Field(kName);
  name.SetAsString("");
  EXPECT_FALSE(name.IsNull());
  name.Clear();
  EXPECT_TRUE(name.IsNull());
  EXPECT_EQ(name.AsString(), "");
}

TEST_F(FieldAccessTest, ClearMakesAnIntegerNull) {
  TableField s = table_.Field(kS);
  s.SetAsFloat(5);
  s.Clear();
  EXPECT_TRUE(s.IsNull());
  EXPECT_EQ(s.AsFloat(), 0.0);
  EXPECT_EQ(s.AsString(), "");
}

// The first write sets Modified, and later writes, Clear included, keep storing values while it
// stays set.
TEST_F(FieldAccessTest, EveryWriteMarksTheChangeAndStoresTheValue) {
  TableField s = table_.Field(kS);
  EXPECT_FALSE(table_.Modified());
  s.SetAsFloat(2);
  EXPECT_TRUE(table_.Modified());
  EXPECT_EQ(s.AsString(), "2");
  s.SetAsString("3");
  EXPECT_EQ(s.AsString(), "3");
  s.Clear();
  EXPECT_TRUE(s.IsNull());
  EXPECT_TRUE(table_.Modified());
}

// Writes to RecId of every kind never set Modified, while the first write to any other field does.
TEST_F(FieldAccessTest, RecIdWritesLeaveTheChangeUnmodified) {
  table_.Field(kRecId).SetAsFloat(5);
  table_.Field(kRecId).SetAsString("6");
  table_.Field(kRecId).Clear();
  EXPECT_FALSE(table_.Modified());
  table_.Field(kName).SetAsString("x");
  EXPECT_TRUE(table_.Modified());
}

// Writes are refused in three states: closed, open with no record, and browsing a posted record.
// The error starts with the table name, and the refused writes leave the posted 2 readable.
TEST(FieldAccessWithoutChange, WritesFailWithTheTableName) {
  PersTable table("mdPers");
  AddPersFields(table);
  const std::vector<std::function<void(TableField)>> writes = {
      [](TableField f) { f.SetAsFloat(1); }, [](TableField f) { f.SetAsString("1"); },
      [](TableField f) { f.Clear(); }};
  auto expectRefused = [&](const char* state) {
    for (PersField field : {kRecId, kS, kName}) {
      for (const auto& write : writes) {
        try {
          write(table.Field(field));
          ADD_FAILURE() << state << ": write to " << PersFieldName(field) << " accepted";
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(), "mdPers: Dataset not in edit or insert mode") << state;
        }
      }
    }
  };
  expectRefused("closed");
  table.Open();
  expectRefused("open, empty");
  table.Insert();
  table.Field(kS).SetAsFloat(2);
  table.Post();
  expectRefused("browsing a record");
  EXPECT_EQ(table.Field(kS).AsString(), "2");
}

// With no current record (closed, open but empty, or after deleting the only record), every field
// reads as null and "", and integers read as 0.
TEST(FieldAccessWithoutRecord, ReadsGiveNull) {
  PersTable table("mdBat1");
  AddPersFields(table);
  auto expectNullReads = [&](const char* state) {
    for (int field = 0; field < table.FieldCount(); ++field) {
      TableField f = table.Field(field);
      EXPECT_TRUE(f.IsNull()) << state << " " << f.Name();
      EXPECT_EQ(f.AsString(), "") << state << " " << f.Name();
      if (f.Kind() == FieldKind::Integer) {
        EXPECT_EQ(f.AsFloat(), 0.0) << state << " " << f.Name();
      }
    }
  };
  expectNullReads("closed");
  table.Open();
  expectNullReads("open, empty");
  table.Insert();
  table.Field(kS).SetAsFloat(2);
  table.Post();
  table.Delete();
  expectNullReads("emptied");
}

struct RoundCase {
  double value;
  double rounded;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, GoesToTheEvenNeighbourOnHalves) {
  EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().rounded);
}

// 640.4999999993 must round down to 640 and not be taken for a half; 100.5 goes to even 100, and
// -0.4 to zero.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-2.5, -2}, RoundCase{0.5, 0},
                                           RoundCase{1.5, 2}, RoundCase{-1.5, -2}, RoundCase{640.4999999993, 640},
                                           RoundCase{100.5, 100}, RoundCase{2.51, 3}, RoundCase{-0.4, 0}));

}  // namespace
}  // namespace tolvaro
