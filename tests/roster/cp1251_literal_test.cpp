#include "roster/cp1251_literal.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/cp1251.h"

namespace tolvaro {
namespace {

using ::tolvaro::testing::Cp1251;

// Whole literals, converted by the compiler.
static_assert(std::string_view("Сила"_cp1251) == "\xD1\xE8\xEB\xE0");
static_assert(std::string_view("лёгкое"_cp1251) == "\xEB\xB8\xE3\xEA\xEE\xE5");
static_assert(std::string_view("Ё № € «»"_cp1251) == "\xA8 \xB9 \x88 \xAB\xBB");
static_assert(std::string_view("АЯая"_cp1251) == "\xC0\xDF\xE0\xFF");
static_assert(std::string_view("[tr] <V> \r\n"_cp1251) == "[tr] <V> \r\n");
static_assert(std::string_view(""_cp1251).empty());
static_assert(std::string_view("Файл "
                               "не записан."_cp1251) == "\xD4\xE0\xE9\xEB \xED\xE5 \xE7\xE0\xEF\xE8\xF1\xE0\xED.");

constexpr char32_t DecodedFirst(std::string_view utf8) {
  std::size_t at = 0;
  return cp1251::DecodeUtf8(utf8.data(), utf8.size(), at);
}
static_assert(DecodedFirst("A") == U'A');
static_assert(DecodedFirst("я") == 0x044F);
static_assert(DecodedFirst("№") == 0x2116);
static_assert(DecodedFirst("😀") == 0x1F600);

// UTF-8 of a code point below U+10000 that is no surrogate.
std::string Utf8Of(char32_t codePoint) {
  std::string utf8;
  if (codePoint < 0x80) {
    utf8 += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
    utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
    utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return utf8;
}

// The converter's table against the system's own Windows-1251 converter,
// over the whole Basic Multilingual Plane: every character of the code page
// gets its byte, and every other character none. The code page has no
// character beyond that plane.
TEST(Cp1251Literal, TableAgreesWithTheSystemConverter) {
  int characters = 0;
  for (char32_t codePoint = 0; codePoint < 0x10000; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    int expected = -1;
    try {
      const std::string bytes = Cp1251(Utf8Of(codePoint));
      ASSERT_EQ(bytes.size(), 1u) << "U+" << std::hex << static_cast<unsigned>(codePoint);
      expected = static_cast<unsigned char>(bytes[0]);
      ++characters;
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(cp1251::ByteOf(codePoint), expected) << "U+" << std::hex << static_cast<unsigned>(codePoint);
  }
  EXPECT_EQ(characters, 255);  // every byte but the unassigned 0x98
}

}  // namespace
}  // namespace tolvaro
