// Reading the roster files on a POSIX system, and the system's texts.

#include "rosterfile/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "roster/error.h"
#include "rosterfile/file_error.h"
#include "rosterfile/posix_io.h"
#include "rosterfile/system_reason.h"

namespace tolvaro::rosterfile {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStreamReadError = "Stream read error";

[[noreturn]] void FailOpen(const std::string& fileName, int error) {
  throw FileError("Cannot open file \"%s\". %s", FullPath(fileName), error);
}

// Opens the regular file fileName for reading and hands readContent its
// descriptor and its size as the system gives it; false, without calling
// readContent, when there is no file of that name.
template <typename ReadContent>
bool ReadRegularFile(const std::string& fileName, ReadContent readContent) {
  // The name is opened before anything looks at it, so what is checked is
  // what was opened: a named pipe without a writer opens at once instead of
  // waiting, and is then refused like any other node that is no regular
  // file, however the name changed since the dialog saw it.
  FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  if (file.Get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return false;
    // A folder or a device that this user may not open is still no file.
    if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
    FailOpen(fileName, error);
  }
  if (::fstat(file.Get(), &info) != 0) throw Error(kStreamReadError);
  if (!S_ISREG(info.st_mode)) return false;
  // A regular file is read the ordinary way, waiting for the disk.
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw Error(kStreamReadError);
  readContent(file.Get(), static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
  return true;
}

// Reads at most size bytes into data; 0 at the end of the file.
std::size_t ReadSome(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw Error(kStreamReadError);
  }
}

}  // namespace

std::string SystemErrorText(int error) {
  return WithoutClosingStops(std::generic_category().message(error));
}

std::string FullPath(const std::string& fileName) {
  std::error_code error;
  const fs::path full = fs::absolute(fs::path(fileName), error);
  if (error) return fileName;
  return full.lexically_normal().string();
}

int OutOfMemoryError() { return ENOMEM; }

std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::string content;
  const bool read = ReadRegularFile(fileName, [&content](int fd, std::size_t expected) {
    if (!ReadAll(fd, expected, content)) throw Error(kStreamReadError);
  });
  if (!read) return std::nullopt;
  return content;
}

std::optional<std::vector<FilePiece>> ReadWholeFileInPieces(const std::string& fileName) {
  std::vector<FilePiece> pieces;
  const bool read = ReadRegularFile(fileName, [&pieces](int fd, std::size_t expected) {
    std::size_t total = 0;
    for (bool atEnd = false; !atEnd;) {
      // A piece one byte longer than what is left meets the end of a file of
      // the expected size without another piece.
      const std::size_t left = expected > total ? expected - total : 0;
      const std::size_t room = std::min(kFilePieceSize, left + 1);
      FilePiece piece{std::make_unique_for_overwrite<char[]>(room), 0};
      while (piece.size < room) {
        const std::size_t got = ReadSome(fd, piece.bytes.get() + piece.size, room - piece.size);
        if (got == 0) {
          atEnd = true;
          break;
        }
        piece.size += got;
      }
      total += piece.size;
      if (piece.size > 0) pieces.push_back(std::move(piece));
    }
  });
  if (!read) return std::nullopt;
  return pieces;
}


}  // namespace tolvaro::rosterfile
