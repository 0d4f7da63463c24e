#pragma once

#include <string>
#include <string_view>

namespace tolvaro {

// Line breaks. A text may end a line with a CR LF pair, a lone CR or a lone
// LF; where the tool writes a value into a roster file, each of them becomes
// CR LF. A text filled line by line ends every line, the last one included,
// with CR LF.

inline constexpr std::string_view kCrLf = "\r\n";

// True when text holds a CR or an LF.
bool HasLineBreak(std::string_view text);

// Appends text to out with every line break written as lineBreak: a CR LF
// pair, a lone CR and a lone LF each count as one.
void AppendWithLineBreaksAs(std::string& out, std::string_view text, std::string_view lineBreak);

// Appends text to out with every line break written as CR LF: how a roster
// file stores the line breaks of a value, and how a file's text is
// normalised before it is read.
void AppendWithCrLf(std::string& out, std::string_view text);

}  // namespace tolvaro
