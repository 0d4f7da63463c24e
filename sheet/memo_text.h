#pragma once

#include <string>
#include <vector>

namespace tolvaro {

// The text of a memo filled line by line: every line, the last one included,
// followed by CR LF. An item that holds line breaks of its own (a sheet's
// description) shows as several lines: each of its breaks, a lone CR or LF
// too, is CR LF in the text, as the memo gives it back.
std::string MemoText(const std::vector<std::string>& lines);

}  // namespace tolvaro
