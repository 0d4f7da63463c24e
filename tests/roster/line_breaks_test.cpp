/*
 * Checks that AppendWithCrLf and AppendWithLineBreaksAs append text to a string while writing
 * every CR LF, lone CR or lone LF as one chosen break. So "\n\r" and "\r\r\n" each count as two
 * breaks.
 */
#include "roster/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvaro {
namespace {

struct LineBreakCase {
  const char* text;
  const char* withCrLf;
  const char* withLf;
};

class LineBreaksTest : public ::testing::TestWithParam<LineBreakCase> {};

// The CR LF target starts as "<" to show that the text is appended after what is already there,
// not written over it.
TEST_P(LineBreaksTest, EveryKindOfBreakCountsOnce) {
  const LineBreakCase& c = GetParam();
  std::string crLf = "<";
  AppendWithCrLf(crLf, c.text);
  EXPECT_EQ(crLf, std::string("<") + c.withCrLf);
  std::string lf;
  AppendWithLineBreaksAs(lf, c.text, "\n");
  EXPECT_EQ(lf, c.withLf);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaksTest,
    ::testing::Values(LineBreakCase{"", "", ""}, LineBreakCase{"one line", "one line", "one line"},
                      LineBreakCase{"a\r\nb", "a\r\nb", "a\nb"}, LineBreakCase{"a\rb", "a\r\nb", "a\nb"},
                      LineBreakCase{"a\nb", "a\r\nb", "a\nb"}, LineBreakCase{"a\n\rb", "a\r\n\r\nb", "a\n\nb"},
                      LineBreakCase{"a\r\r\nb", "a\r\n\r\nb", "a\n\nb"}, LineBreakCase{"\r\n", "\r\n", "\n"},
                      LineBreakCase{"end\r", "end\r\n", "end\n"}, LineBreakCase{"\nstart", "\r\nstart", "\nstart"}));

}  // namespace
}  // namespace tolvaro
