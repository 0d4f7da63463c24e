#include <string>

#include "rosterfile/file_env.h"

namespace tolvaro::rosterfile {

std::string WithoutClosingStops(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) {
    text.pop_back();
  }
  return text;
}

}  // namespace tolvaro::rosterfile
