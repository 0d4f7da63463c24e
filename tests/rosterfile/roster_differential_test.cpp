/*
 * Passes roster texts to DifferenceFromLiteral and expects an empty string back for each one. The
 * inputs come in three groups: hand-picked corner texts, records with thousands of tags of one
 * kind, and 2500 texts from a RosterTextGenerator for each of eight seeds. They mix whole records
 * with stray, nested, reordered or unclosed tags, line breaks, a NUL byte, long values and number
 * fields that hold letters.
 */
#include <gtest/gtest.h>

#include "tests/support/differential_check.h"
#include "tests/rosterfile/example_roster.h"
#include "tests/rosterfile/roster_text_generator.h"

namespace tolvaro {
namespace {

using testing::DifferenceFromLiteral;
using testing::kExampleFile;
using testing::RecordText;
using testing::RosterTextGenerator;

// Inputs chosen by hand for the corners of the reading loops.
TEST(LiteralReader, AgreesOnHandPickedTexts) {
  // The NUL text is built with an explicit length, because the char-pointer constructor would cut
  // the string off at the NUL.
  const std::string texts[] = {
      "",
      kExampleFile,
      kExampleFile + kExampleFile,
      "<R></R>",
      "<R><R></R></R>",
      "</R><R></R>",
      "<R></R></R><R>",
      "<R><F>Name</F><V>x</V></R>",
      "<R><V>x</V><F>Name</F></R>",
      "<R><V>x</V><F>Name</F><V>y</V></R>",
      "<R><F>Name</F></F><V>x</V><V>y</V></R>",
      "<R><F>Name<V>val</F>ue</V></R>",
      "<R><F>S</F><V>1</V><F>S</F></V><V>2</V></R>",
      "<R><F>RecId</F><V>5</V></R><R><F>recid</F><V>5</V></R><R></R>",
      "<R><F>S</F><V>abc</V></R>",
      "<R><F>Age</F><V>abc</V><F>S</F><V>7</V></R>",
      "<R><F>Name</F><V>a\rb\nc\r\nd\n\re</V></R>",
      "<R><F>Name</F><V>" + std::string(70, 'n') + "</V></R>",
      "<R><F>D</F><V>" + std::string(998, 'd') + "\n\n\n</V></R>",
      "<R><F>Name</F><V>a</V>b</V><F>S</F><V>1</V></R>",
      "<R><F>D</F><V>a</R>b</V></R><R><F>Name</F><V>n</V></R>",
      "<R><F>S</F><V>5\n</V></R>",
      "<R><F>S\n</F><V>5</V></R>",
      std::string("<R><F>Name</F><V>a\0b</V></R>", 29),
      RecordText({{"S", "1"}, {"M", "x"}}) + RecordText({{"S", "2"}}),
  };
  // EXPECT rather than ASSERT, so every text is still checked after one of them differs.
  for (const std::string& text : texts) EXPECT_EQ(DifferenceFromLiteral(text), "") << "input: " << text;
}

// Records with more tags of a kind than the reader keeps the positions of:
// past those, it searches the record's text itself.
TEST(LiteralReader, AgreesOnRecordsOfManyTags) {
  // Joins times copies of text; a times of zero or less gives an empty string.
  auto repeated = [](const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
  };
  std::string numbered;
  // The values run from 0 to 2999, so each F/V pair in this one record is distinct.
  for (int i = 0; i < 3000; ++i) numbered += "<F>S</F><V>" + std::to_string(i) + "</V>";
  const std::string texts[] = {
      "<R>" + numbered + "</R>",
      "<R>" + repeated("<F>", 3000) + "</R>",
      "<R>" + repeated("<F>", 2000) + "<F>Name</F><V>x</V></R>",
      "<R>" + repeated("</V>", 1100) + "<F>Name</F><V>x</V></R>",
      "<R>" + repeated("<F>S</F><V>1</V>", 1500) + "</V><F>Name</F>" + repeated("</F>", 1200) + "<V>y</V></R>",
      "<R>" + repeated("<F>Name</F><V>n</V><V>", 1500) + "<F>S</F></V><V>4</V></R><R><F>S</F><V>5</V></R>",
      "<R>" + repeated("<F>D</F><V><F></V>", 1300) + "</R>" + "<R>" + repeated("<V>", 1200) + "</R>",
  };
  // Prints only the first 200 characters, since these inputs run to tens of kilobytes.
  for (const std::string& text : texts) EXPECT_EQ(DifferenceFromLiteral(text), "") << "input: " << text.substr(0, 200);
}

class LiteralReaderOnGeneratedTexts : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(LiteralReaderOnGeneratedTexts, AgreesOnEveryText) {
  RosterTextGenerator generator(GetParam());
  for (int i = 0; i < 2500; ++i) {
    const std::string text = generator.Next();
    const std::string difference = DifferenceFromLiteral(text);
    // ASSERT ends this seed's run at the first difference, so the later cases of that seed go
    // unchecked.
    ASSERT_EQ(difference, "") << "seed " << GetParam() << ", case " << i << ", input:\n" << text;
  }
}

// Range is half-open, so this covers seeds 1 to 8: eight runs of 2500 texts each.
INSTANTIATE_TEST_SUITE_P(Seeds, LiteralReaderOnGeneratedTexts, ::testing::Range<std::uint32_t>(1, 9));

}  // namespace
}  // namespace tolvaro
