// The window's text conversion gives the same characters on every system,
// whichever converter the system offers.

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "roster/cp1251_literal.h"
#include "ui/models/text_codec.h"

namespace tolvaro::ui {
namespace {

// The code point each byte stands for. The code page leaves 0x98
// unassigned; both converters pass it through as the control character
// U+0098, so a byte read from a file comes back as it was.
char32_t CodePointOf(int byte) {
  if (byte < 0x80) return static_cast<char32_t>(byte);
  if (byte >= 0xC0) return cp1251::kFirstLetter + static_cast<char32_t>(byte - 0xC0);
  if (byte == 0x98) return 0x98;
  return cp1251::kUpperHalfBeforeLetters[byte - 0x80];
}

TEST(TextCodec, EveryByteDecodesToItsCharacterAndBack) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
  const QString text = FromCp1251(bytes);
  ASSERT_EQ(text.size(), 256);
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(text[byte].unicode(), CodePointOf(byte)) << "byte 0x" << std::hex << byte;
  }
  EXPECT_EQ(ToCp1251(text), bytes);
}

TEST(TextCodec, EachMissingCharacterBecomesOneQuestionMark) {
  struct Case {
    const char16_t* text;
    const char* bytes;
  };
  const Case cases[] = {
      {u"a\u00e4b", "a?b"},               // no best fit: not "aab"
      {u"\u2603", "?"},                   // a symbol the code page lacks
      {u"x\U0001F600y", "x?y"},           // a surrogate pair is one character
      {u"\u001a", "\x1a"},                // a real SUB stays SUB
      {u"\u00a0\u2116\u0401", "\xa0\xb9\xa8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToCp1251(QString::fromUtf16(c.text)), std::string(c.bytes)) << QString::fromUtf16(c.text).toStdString();
  }
}

}  // namespace
}  // namespace tolvaro::ui
