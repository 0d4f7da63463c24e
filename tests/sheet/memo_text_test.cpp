#include "sheet/memo_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvaro {
namespace {

TEST(MemoText, EveryLineEndsWithCrLfTheLastIncluded) {
  EXPECT_EQ(MemoText({}), "");
  EXPECT_EQ(MemoText({""}), "\r\n");
  EXPECT_EQ(MemoText({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

// The line breaks inside an item are its own and stay as they are.
TEST(MemoText, KeepsTheItemsUnchanged) {
  EXPECT_EQ(MemoText({"two\r\nlines", "c"}), "two\r\nlines\r\nc\r\n");
  EXPECT_EQ(MemoText({"lone\nLF", "lone\rCR"}), "lone\nLF\r\nlone\rCR\r\n");
  EXPECT_EQ(MemoText({"\n\r", "ends\r"}), "\n\r\r\nends\r\r\n");
  EXPECT_EQ(MemoText({std::string("nul\0and\xA0nbsp", 12)}), std::string("nul\0and\xA0nbsp\r\n", 14));
}

}  // namespace
}  // namespace tolvaro
