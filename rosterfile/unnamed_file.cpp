#include "rosterfile/unnamed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tolvaro::rosterfile {

#ifdef O_TMPFILE

namespace {

// The name under which /proc shows the file open as fd. Linking that name
// with AT_SYMLINK_FOLLOW names the file itself, and needs no privilege (the
// AT_EMPTY_PATH form of linkat asks for CAP_DAC_READ_SEARCH).
std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

int OpenUnnamedFile(const std::string& folder, unsigned mode) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return -1;
  // Without /proc the file could not be named once written; find that out
  // now, before the caller has put anything into it.
  struct stat opened {};
  struct stat shown {};
  if (::fstat(fd, &opened) != 0 || ::stat(ProcName(fd).c_str(), &shown) != 0 || opened.st_dev != shown.st_dev ||
      opened.st_ino != shown.st_ino) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool NameUnnamedFile(int fd, const std::string& name) {
  return ::linkat(AT_FDCWD, ProcName(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

#else

int OpenUnnamedFile(const std::string&, unsigned) { return -1; }

bool NameUnnamedFile(int, const std::string&) {
  errno = EOPNOTSUPP;
  return false;
}

#endif

}  // namespace tolvaro::rosterfile
