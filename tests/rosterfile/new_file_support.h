#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

namespace tolvaro::testing {

// A hidden name such as a replacement gives its new file.
inline bool IsTemporaryName(const std::string& name) { return name.starts_with('.') && name.ends_with(".tmp"); }

#ifndef _WIN32
// Whether the file system of folder makes files without a name.
inline bool TakesUnnamedFiles(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}
#endif

}  // namespace tolvaro::testing
