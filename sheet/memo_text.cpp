/*
 * Joins memo lines into one text, sizing the buffer first.
 */
#include "sheet/memo_text.h"

#include "roster/line_breaks.h"

namespace tolvaro {

std::string MemoText(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  // Each line counts with its CR LF.
  for (const std::string& line : lines) size += line.size() + kCrLf.size();
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += kCrLf;
  }
  return text;
}

}  // namespace tolvaro
