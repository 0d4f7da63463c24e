#pragma once

// The reading and writing calls that the POSIX file access uses everywhere.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tolvaro::rosterfile {

// Owns a file descriptor; Close() reports the failure of close itself, which
// is where some file systems report a write that did not reach the disk.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  bool Close();

 private:
  int fd_;
};

// Writes all of content; false with errno set when the system refuses. A
// write past the process's file size limit fails with EFBIG instead of
// ending the process.
bool WriteAll(int fd, std::string_view content);

// Reads what is left of the file open as fd, expecting about expected bytes;
// false with errno set when the system refuses.
bool ReadAll(int fd, std::size_t expected, std::string& content);

}  // namespace tolvaro::rosterfile
