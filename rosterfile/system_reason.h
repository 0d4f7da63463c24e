#pragma once

#include <string>

namespace tolvaro::rosterfile {

// text without the full stops, blanks and line breaks that a system's
// description of an error ends with, so that a message can add its own end.
std::string WithoutClosingStops(std::string text);

}  // namespace tolvaro::rosterfile
