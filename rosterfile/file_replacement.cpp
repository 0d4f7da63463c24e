// What the file access does alike on every system, over the calls that each
// system's file access gives.

#include <string>
#include <string_view>

#include "rosterfile/file_access.h"
#include "rosterfile/system_reason.h"

namespace tolvaro::rosterfile {

void ReplaceFileContent(const std::string& fileName, std::string_view content) {
  FileReplacement file(fileName);
  file.Write(content);
  file.Commit();
}

std::string WithoutClosingStops(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) {
    text.pop_back();
  }
  return text;
}

}  // namespace tolvaro::rosterfile
