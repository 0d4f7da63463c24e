#pragma once

// A second reading of the integer text that integer fields accept, written
// apart from the production parser so that the fuzzer can hold the two
// against each other: it strips and classifies the text first, then leaves
// the arithmetic to std::from_chars and the limits to a comparison of digit
// strings.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvaro::fuzzing {

inline bool AllOf(std::string_view text, bool (*accept)(char)) {
  for (char c : text) {
    if (!accept(c)) return false;
  }
  return true;
}

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

inline std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// Compares two digit strings without leading zeros as numbers.
inline bool DigitsAbove(std::string_view digits, std::string_view limit) {
  if (digits.size() != limit.size()) return digits.size() > limit.size();
  return digits > limit;
}

inline std::optional<std::int32_t> ReferenceInteger(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);

  std::string_view hex;
  bool isHex = true;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    hex = text.substr(2);
  } else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X")) {
    hex = text.substr(1);
  } else {
    isHex = false;
  }

  if (isHex) {
    if (hex.empty() || !AllOf(hex, IsHexDigit)) return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(hex);
    if (significant.size() > 8) return std::nullopt;
    std::uint32_t pattern = 0;
    if (!significant.empty()) std::from_chars(significant.data(), significant.data() + significant.size(), pattern, 16);
    if (negative) pattern = ~pattern + 1u;
    return static_cast<std::int32_t>(pattern);
  }

  if (text.empty() || !AllOf(text, IsDecimalDigit)) return std::nullopt;
  const std::string_view significant = WithoutLeadingZeros(text);
  if (DigitsAbove(significant, negative ? "2147483648" : "2147483647")) return std::nullopt;
  std::int64_t magnitude = 0;
  if (!significant.empty()) std::from_chars(significant.data(), significant.data() + significant.size(), magnitude);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace tolvaro::fuzzing
