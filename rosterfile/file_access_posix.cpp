// The file access of the roster files on a POSIX system (Linux: files
// without a name until they are complete, where the file system allows it).

#include "rosterfile/file_access.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

#include "roster/error.h"
#include "rosterfile/file_error.h"
#include "rosterfile/system_reason.h"
#include "rosterfile/unnamed_file.h"

namespace tolvaro::rosterfile {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStreamWriteError = "Stream write error";
constexpr const char* kStreamReadError = "Stream read error";

[[noreturn]] void FailCreate(const std::string& fileName, int error) {
  throw FileError("Cannot create file \"%s\". %s", FullPath(fileName), error);
}

[[noreturn]] void FailOpen(const std::string& fileName, int error) {
  throw FileError("Cannot open file \"%s\". %s", FullPath(fileName), error);
}

// Owns a file descriptor; Close() reports the failure of close itself, which
// is where some file systems report a write that did not reach the disk.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone even when close is interrupted; only a real
    // error counts.
    return ::close(fd) == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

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

// Writes all of content; false with errno set when the system refuses.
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

// Reads what is left of the file open as fd, expecting about expected bytes;
// false with errno set when the system refuses.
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

// Writes content into the emptied file open as fd from its start, flushed to
// the disk; false with errno set when the system refuses.
bool WriteFromStart(int fd, std::string_view content) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
}

// Whether a folder's refusal to take a new file leaves the rewrite in place.
bool FolderRefuses(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// A name beside the target that no one else uses: hidden, and short enough
// for the file system even when the target's own name is near the limit.
fs::path TemporaryName(const fs::path& folder, const fs::path& target, std::mt19937_64& random) {
  constexpr std::size_t kKeep = 200;
  std::string name = ".";
  name += target.filename().string().substr(0, kKeep);
  name += '.';
  constexpr const char* kDigits = "0123456789abcdef";
  std::uint64_t bits = random();
  for (int i = 0; i < 12; ++i, bits >>= 4) name += kDigits[bits & 15];
  name += ".tmp";
  return folder / name;
}

// The first of the target's temporary names under which make(name) makes a
// file, trying the next one while the name is taken; empty, with errno set,
// when make fails otherwise.
template <typename Make>
std::string MakeUnderTemporaryName(const std::string& folder, const std::string& target, Make make) {
  std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
  for (int attempt = 0;; ++attempt) {
    const std::string name = TemporaryName(folder, target, random).string();
    if (make(name)) return name;
    if (errno != EEXIST || attempt == 100) return {};
  }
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

struct FileReplacement::Impl {
  Impl(const std::string& fileName, NewFileKind newFile);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  void NameNewFile(int fd);
  void OpenInPlace();

  std::string fileName_;       // as given, for messages
  std::string target_;         // the file that is replaced
  std::string folder_;
  std::string temporary_;      // the new file's name; empty while it has
                               // none and once it has been renamed
  int fd_ = -1;                // the new file, or the target rewritten in place
  bool replacing_ = false;
  bool inPlace_ = false;       // rewriting the target itself:
  std::string oldContent_;     //   what it held, written back on a failure,
  std::string newContent_;     //   and the bytes gathered for Commit
  unsigned oldMode_ = 0;
  unsigned oldOwner_ = 0;
  unsigned oldGroup_ = 0;
};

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

FileReplacement::Impl::Impl(const std::string& fileName, NewFileKind newFile)
    : fileName_(fileName), target_(fileName) {
  struct stat info {};
  if (::lstat(fileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    std::error_code error;
    const fs::path linked = fs::canonical(fs::path(fileName), error);
    if (!error) target_ = linked.string();
  }

  if (::stat(target_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) FailCreate(fileName_, EISDIR);
    if (!S_ISREG(info.st_mode)) FailCreate(fileName_, EPERM);
    // A file without any write bit is read-only even for a user (root) whom
    // the system would let write it; the rename below would not ask.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) FailCreate(fileName_, EACCES);
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) FailCreate(fileName_, errno);
    replacing_ = true;
    oldMode_ = info.st_mode & 07777;
    oldOwner_ = info.st_uid;
    oldGroup_ = info.st_gid;
  } else if (errno != ENOENT) {
    FailCreate(fileName_, errno);
  }

  if (replacing_ && info.st_nlink > 1) {
    OpenInPlace();
    return;
  }
  const fs::path target(target_);
  folder_ = target.has_parent_path() ? target.parent_path().string() : ".";
  if (newFile == NewFileKind::UnnamedWherePossible) fd_ = OpenUnnamedFile(folder_);
  if (fd_ < 0) {
    temporary_ = MakeUnderTemporaryName(folder_, target_, [this](const std::string& name) {
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      return fd_ >= 0;
    });
    if (temporary_.empty()) {
      const int error = errno;
      if (!replacing_ || !FolderRefuses(error)) FailCreate(fileName_, error);
      OpenInPlace();
    }
  }
}

// Opens the target for a rewrite in place and reads its old content.
void FileReplacement::Impl::OpenInPlace() {
  FileDescriptor file(::open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) FailCreate(fileName_, errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) FailCreate(fileName_, errno);
  if (!S_ISREG(info.st_mode)) FailCreate(fileName_, EPERM);
  if (!ReadAll(file.Get(), static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), oldContent_)) {
    FailCreate(fileName_, errno);
  }
  fd_ = file.Release();
  inPlace_ = true;
}

FileReplacement::Impl::~Impl() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::Impl::Write(std::string_view bytes) {
  if (inPlace_) {
    newContent_ += bytes;
    return;
  }
  if (fd_ < 0 || !WriteAll(fd_, bytes)) throw Error(kStreamWriteError);
}

void FileReplacement::Impl::Commit() {
  if (fd_ < 0) throw Error(kStreamWriteError);
  FileDescriptor file(fd_);
  fd_ = -1;
  if (inPlace_) {
    // Emptying the file is where creating it would have failed; nothing of
    // it has changed yet.
    if (::ftruncate(file.Get(), 0) != 0) FailCreate(fileName_, errno);
    if (!WriteFromStart(file.Get(), newContent_)) {
      // The old content goes back, as much of it as the disk takes; the
      // failure is reported either way.
      [[maybe_unused]] const bool restored =
          ::ftruncate(file.Get(), 0) == 0 && WriteFromStart(file.Get(), oldContent_);
      throw Error(kStreamWriteError);
    }
    if (!file.Close()) throw Error(kStreamWriteError);
    return;
  }
  if (replacing_) {
    // The new file takes the old one's place, so it takes its owner and
    // permission bits too. Only a privileged user can give a file away; for
    // anyone else the file belongs to who saved it, as a new file would.
    if (oldOwner_ != ::geteuid() || oldGroup_ != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(file.Get(), oldOwner_, oldGroup_);
    }
    if (::fchmod(file.Get(), oldMode_) != 0) FailCreate(fileName_, errno);
  }
  if (::fsync(file.Get()) != 0) throw Error(kStreamWriteError);
  if (temporary_.empty()) NameNewFile(file.Get());
  if (!file.Close()) throw Error(kStreamWriteError);

  if (temporary_ != target_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) FailCreate(fileName_, errno);
  temporary_.clear();

  // Make the new name itself durable. A file system that cannot sync a folder
  // says so with EINVAL; that is no failure of the save.
  FileDescriptor directory(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() >= 0 && ::fsync(directory.Get()) != 0 && errno != EINVAL) {
    throw Error(kStreamWriteError);
  }
}

// Names the complete unnamed new file: when there is no file to replace, with
// the target's name, which leaves nothing more to do; else with a temporary
// name for the rename, since a link cannot take the place of a file.
void FileReplacement::Impl::NameNewFile(int fd) {
  if (!replacing_) {
    if (NameUnnamedFile(fd, target_)) {
      temporary_ = target_;
      return;
    }
    // A file that has come meanwhile (or a dangling symbolic link) is
    // replaced as a named new file would replace it.
    if (errno != EEXIST) FailCreate(fileName_, errno);
  }
  temporary_ = MakeUnderTemporaryName(folder_, target_,
                                      [fd](const std::string& name) { return NameUnnamedFile(fd, name); });
  if (temporary_.empty()) FailCreate(fileName_, errno);
}

FileReplacement::FileReplacement(const std::string& fileName, NewFileKind newFile)
    : impl_(std::make_unique<Impl>(fileName, newFile)) {}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Write(std::string_view bytes) { impl_->Write(bytes); }

void FileReplacement::Commit() { impl_->Commit(); }

}  // namespace tolvaro::rosterfile
