// The window's text conversion gives the same characters on every system,
// whichever converter the system offers.

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "roster/cp1251_literal.h"
#include "ui/models/entry_check.h"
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

// What an editor takes of an entry: line breaks as the field takes them,
// what the code page lacks left out, the rest as far as it fits.
TEST(EntryCheck, KeepsWhatTheFieldKeeps) {
  struct Case {
    const char16_t* text;
    qsizetype room;
    LineBreaks breaks;
    const char16_t* kept;
    int lacking;
    bool cut;
  };
  const Case cases[] = {
      {u"Иван\r\nПетров\n", 50, LineBreaks::Blank, u"Иван Петров ", 0, false},
      {u"a\rb\u2028c\u2029d", 50, LineBreaks::Blank, u"a b c d", 0, false},
      {u"раз\r\nдва\rтри\nчетыре", 1000, LineBreaks::CrLf, u"раз\nдва\nтри\nчетыре", 0, false},
      {u"ab\ncd", 3, LineBreaks::CrLf, u"ab", 0, true},   // the break would make it four
      {u"ab\ncd", 4, LineBreaks::CrLf, u"ab\n", 0, true},
      {u"ab\ncd", 3, LineBreaks::Blank, u"ab ", 0, true},
      {u"\u0395\U0001F600 ёж\u0395", 50, LineBreaks::Blank, u" ёж", 2, false},
      {u"\xD800x\u00a0\u2116\u0098", 50, LineBreaks::Blank, u"x\u00a0\u2116\u0098", 1, false},  // a lone surrogate
      {u"жжж", 0, LineBreaks::Blank, u"", 0, true},
      {u"", 0, LineBreaks::CrLf, u"", 0, false},
  };
  for (const Case& c : cases) {
    const CheckedEntry entry = CheckEntry(QString::fromUtf16(c.text), c.room, c.breaks);
    EXPECT_EQ(entry.kept, QString::fromUtf16(c.kept)) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(entry.lacking.size(), c.lacking) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(entry.cut, c.cut) << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(EntryCheck, HintNamesWhatWasLeftOut) {
  CheckedEntry entry;
  EXPECT_EQ(LeftOutHint(entry, 50), QString());
  entry.cut = true;
  EXPECT_EQ(LeftOutHint(entry, 1000),
            QString::fromUtf16(u"Поле вмещает не больше 1000 символов: остальное не вставлено"));
  entry.lacking = {QString::fromUtf16(u"\u0391"), QString::fromUtf16(u"\u0392"), QString::fromUtf16(u"\u0393"),
                   QString::fromUtf16(u"\u0394"), QString::fromUtf16(u"\u0395"), QString::fromUtf16(u"\u0396")};
  EXPECT_EQ(LeftOutHint(entry, 50),
            QString::fromUtf16(u"Символы «\u0391», «\u0392», «\u0393», «\u0394», «\u0395» и другие нельзя "
                               u"сохранить в файле персонажей\nПоле вмещает не больше 50 символов: остальное не "
                               u"вставлено"));
}

}  // namespace
}  // namespace tolvaro::ui
