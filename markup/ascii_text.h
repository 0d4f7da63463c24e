#pragma once

#include <cstddef>
#include <string_view>

namespace tolvaro::markup_text {

// Markup's own characters are ASCII; letters of the code page's upper half
// are never part of a tag's name, attribute or scheme.

inline bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (AsciiLower(text[i]) != lowerPrefix[i]) return false;
  }
  return true;
}

inline bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && StartsWithIgnoringCase(text, lower);
}

}  // namespace tolvaro::markup_text
