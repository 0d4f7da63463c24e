#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvaro {

// A value or a name that a message quotes can come from a file of any size.
// A message quotes at most this many characters of it, in at most this many
// lines, so that the box that shows the message stays readable and is laid
// out at once. Every value and name of an ordinary message fits whole.
inline constexpr std::size_t kQuotedLength = 200;
inline constexpr std::size_t kQuotedLines = 10;

// text as a message quotes it: whole when it fits the bounds above, else its
// start up to the bounds followed by "…". A line break (CR LF, a lone CR or a
// lone LF) counts as one, and the start never ends inside a CR LF pair.
// Reads no further into text than the bounds.
std::string QuotedText(std::string_view text);

}  // namespace tolvaro
