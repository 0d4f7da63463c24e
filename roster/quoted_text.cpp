/*
 * Cuts text to at most kQuotedLength characters and kQuotedLines lines, scanning no further, and
 * adds "…" only when something was cut.
 */
#include "roster/quoted_text.h"

#include "roster/cp1251_literal.h"

namespace tolvaro {

std::string QuotedText(std::string_view text) {
  std::size_t lines = 1;
  std::size_t end = 0;
  for (; end < text.size() && end < kQuotedLength; ++end) {
    const char c = text[end];
    // An LF right after a CR belongs to the CR's break, so "a\r\nb" counts as two lines.
    const bool lineBreak = c == '\n' ? end == 0 || text[end - 1] != '\r' : c == '\r';
    if (lineBreak && ++lines > kQuotedLines) break;
  }
  if (end == text.size()) return std::string(text);
  if (end > 0 && text[end - 1] == '\r' && text[end] == '\n') --end;
  return std::string(text.substr(0, end)) + "…"_cp1251;
}

}  // namespace tolvaro
