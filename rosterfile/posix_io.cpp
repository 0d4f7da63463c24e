#include "rosterfile/posix_io.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace tolvaro::rosterfile {
namespace {

// While it lives, a write past the process's file size limit fails with
// EFBIG instead of ending the process: SIGXFSZ is blocked for this thread
// (the kernel sends it to the writing thread), and a signal that a write
// raised meanwhile is taken back before the thread's old mask returns.
class FileSizeSignalBlock {
 public:
  FileSizeSignalBlock() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signal_, &oldMask_);
    pendingBefore_ = IsPending();
  }
  ~FileSizeSignalBlock() {
    if (!pendingBefore_ && IsPending()) {
      const timespec noWait{};
      while (sigtimedwait(&signal_, nullptr, &noWait) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  }
  FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
  FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

 private:
  static bool IsPending() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    return sigismember(&pending, SIGXFSZ) == 1;
  }

  sigset_t signal_;
  sigset_t oldMask_;
  bool pendingBefore_ = false;
};

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileDescriptor::Close() {
  const int fd = fd_;
  fd_ = -1;
  // The descriptor is gone even when close is interrupted; only a real
  // error counts.
  return ::close(fd) == 0 || errno == EINTR;
}

bool WriteAll(int fd, std::string_view content) {
  FileSizeSignalBlock quiet;
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), std::min(content.size(), kChunk));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool ReadAll(int fd, std::size_t expected, std::string& content) {
  content.assign(expected + 1, '\0');
  std::size_t size = 0;
  for (;;) {
    if (size == content.size()) content.resize(content.size() * 2);
    const ssize_t got = ::read(fd, content.data() + size, content.size() - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  content.resize(size);
  return true;
}

}  // namespace tolvaro::rosterfile
