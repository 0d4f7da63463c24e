/*
 * Reads and writes the integer text of integer fields. ParseIntegerText skips blanks and one sign,
 * then reads hex when a "$", "x", "X", "0x" or "0X" prefix follows and decimal otherwise, and
 * checks the result against the 32-bit range. ParseHex and ParseDecimal only read digits.
 * InvalidIntegerMessage builds the failure text and FormatInteger the plain decimal form.
 */
#include "roster/integer_text.h"

#include <charconv>

#include "roster/quoted_text.h"

namespace tolvaro {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::uint32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    // Leading zeros don't count toward the eight-digit limit: "$000000FFFFFFFF" reads as -1, while
    // "$123456789" is refused.
    if (significant > 0 || digit != 0) ++significant;
    if (significant > 8) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// Magnitude of a decimal number, capped just past the largest one that fits.
// Once past the cap the text is refused whatever follows, so the rest of a
// long run of digits is not read.
std::optional<std::uint64_t> ParseDecimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  constexpr std::uint64_t kCap = std::uint64_t{1} << 32;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // The cap 2^32 lies above both limits that ParseIntegerText checks, 2147483647 and 2147483648,
    // so a capped magnitude is always refused there.
    if (value > kCap) return kCap;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  // Blanks are skipped only before the sign, so "- 5" fails on the blank as a non-digit.
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::string_view rest = text.substr(pos);

  std::size_t prefix = 0;
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    prefix = 1;
  } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
    prefix = 2;
  }
  if (prefix > 0) {
    const auto pattern = ParseHex(rest.substr(prefix));
    if (!pattern) return std::nullopt;
    // A sign negates the pattern modulo 2^32: "-$1" gives 0xFFFFFFFF, which reads as -1, and
    // "-$80000000" gives the minimum.
    const std::uint32_t bits = negative ? 0u - *pattern : *pattern;
    return static_cast<std::int32_t>(bits);
  }

  const auto magnitude = ParseDecimal(rest);
  if (!magnitude) return std::nullopt;
  if (negative) {
    // A negative magnitude may reach 2147483648 because it becomes -2147483648. The 64-bit
    // negation keeps that value in range before the cast.
    if (*magnitude > std::uint64_t{2147483648}) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude));
  }
  if (*magnitude > std::uint64_t{2147483647}) return std::nullopt;
  return static_cast<std::int32_t>(*magnitude);
}

std::string InvalidIntegerMessage(std::string_view text, std::string_view fieldName) {
  std::string message = "'";
  message += QuotedText(text);
  message += "' is not a valid integer value for field '";
  message += QuotedText(fieldName);
  message += "'";
  return message;
}

std::string FormatInteger(std::int32_t value) {
  char buffer[16];
  // Sixteen bytes hold the eleven characters of -2147483648. to_chars writes no terminator, so the
  // string is built from the written range.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace tolvaro
