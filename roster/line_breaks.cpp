/*
 * Rewrites the line breaks of a text. HasLineBreak lets AppendWithLineBreaksAs copy text without
 * breaks in one append, and AppendWithCrLf fixes the replacement to CR LF.
 */
#include "roster/line_breaks.h"

namespace tolvaro {

bool HasLineBreak(std::string_view text) {
  return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

void AppendWithLineBreaksAs(std::string& out, std::string_view text, std::string_view lineBreak) {
  if (!HasLineBreak(text)) {
    out.append(text);
    return;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    out.append(text.substr(start, i - start));
    out.append(lineBreak);
    // A CR directly followed by an LF is one break: "a\r\nb\rc" becomes a, break, b, break, c.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  out.append(text.substr(start));
}

void AppendWithCrLf(std::string& out, std::string_view text) { AppendWithLineBreaksAs(out, text, kCrLf); }

}  // namespace tolvaro
