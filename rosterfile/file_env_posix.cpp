// The file calls of a POSIX system.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "rosterfile/file_env.h"

namespace tolvaro::rosterfile {
namespace {

namespace fs = std::filesystem;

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
    // The descriptor is gone even when close is interrupted; only a real
    // error counts.
    return ::close(std::exchange(fd_, -1)) == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

SystemError ErrorUnless(bool done) { return done ? 0 : errno; }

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

// Reads at most size bytes; got is 0 at the end of the file.
SystemError ReadSome(int fd, char* data, std::size_t size, std::size_t& got) {
  for (;;) {
    const ssize_t read = ::read(fd, data, size);
    if (read >= 0) {
      got = static_cast<std::size_t>(read);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

FileInfo InfoOf(const struct stat& info) {
  FileInfo file;
  file.kind = S_ISREG(info.st_mode)   ? FileKind::File
              : S_ISDIR(info.st_mode) ? FileKind::Folder
                                      : FileKind::Other;
  file.device = static_cast<std::uint64_t>(info.st_dev);
  file.id = static_cast<std::uint64_t>(info.st_ino);
  file.size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
  file.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  file.links = static_cast<unsigned>(info.st_nlink);
  // A file without any write bit is read-only even for a user (root) whom
  // the system would let write it.
  file.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return file;
}

SystemError InfoOfDescriptor(int fd, FileInfo& info) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return errno;
  info = InfoOf(status);
  return 0;
}

SystemError LockDescriptor(int fd, LockKind kind) {
  return ErrorUnless(::flock(fd, (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0);
}

// A descriptor opened without waiting, made to wait for the disk again as
// a regular file's is.
SystemError Blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return ErrorUnless(flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0);
}

// ---- files without a name

#ifdef O_TMPFILE

// The name under which /proc shows the file open as fd. Linking that name
// with AT_SYMLINK_FOLLOW names the file itself, and needs no privilege (the
// AT_EMPTY_PATH form of linkat asks for CAP_DAC_READ_SEARCH).
std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// -1 when the folder's file system makes no unnamed file, or when the file
// could not be named later (no /proc): found out now, before anything is
// written into it.
int OpenUnnamedFile(const std::string& folder, mode_t mode) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat opened {};
  struct stat shown {};
  if (::fstat(fd, &opened) != 0 || ::stat(ProcName(fd).c_str(), &shown) != 0 || opened.st_dev != shown.st_dev ||
      opened.st_ino != shown.st_ino) {
    ::close(fd);
    return -1;
  }
  return fd;
}

SystemError NameUnnamedFile(int fd, const std::string& name) {
  return ErrorUnless(::linkat(AT_FDCWD, ProcName(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0);
}

#else

int OpenUnnamedFile(const std::string&, mode_t) { return -1; }

SystemError NameUnnamedFile(int, const std::string&) { return EOPNOTSUPP; }

#endif

// ---- who may use a file

// The attributes that say who may use a file: its access ACL, and those in
// the namespace that any user may set on his files.
bool IsCarried(std::string_view name) { return name == "system.posix_acl_access" || name.starts_with("user."); }

struct Attribute {
  std::string name;
  std::string value;
};

// A list or a value of the file's attributes, into text; a call that gives
// its size when asked with an empty buffer.
template <typename Call>
SystemError AttributeText(Call call, std::string& text) {
  for (;;) {
    const ssize_t size = call(nullptr, 0);
    if (size < 0) return errno;
    text.resize(static_cast<std::size_t>(size));
    const ssize_t got = call(text.data(), text.size());
    if (got >= 0) {
      text.resize(static_cast<std::size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

// The names of the carried attributes of the file open as fd; a file
// system without attributes has none.
SystemError CarriedNames(int fd, std::vector<std::string>& carried) {
  std::string names;
  if (const SystemError error = AttributeText(
          [fd](char* list, std::size_t size) { return ::flistxattr(fd, list, size); }, names)) {
    return error == ENOTSUP ? 0 : error;
  }
  for (std::size_t at = 0; at < names.size();) {
    std::string name = names.c_str() + at;
    at += name.size() + 1;
    if (IsCarried(name)) carried.push_back(std::move(name));
  }
  return 0;
}

// The carried attributes of the file open as fd.
SystemError ReadAttributes(int fd, std::vector<Attribute>& attributes) {
  std::vector<std::string> names;
  if (const SystemError error = CarriedNames(fd, names)) return error;
  for (std::string& name : names) {
    std::string value;
    if (const SystemError error = AttributeText(
            [&](char* text, std::size_t size) { return ::fgetxattr(fd, name.c_str(), text, size); }, value)) {
      if (error == ENODATA) continue;
      return error;
    }
    attributes.push_back({std::move(name), std::move(value)});
  }
  return 0;
}

struct PosixAccess : FileAccess {
  struct stat info {};
  std::vector<Attribute> attributes;
};

// ---- open files

class PosixReadableFile : public ReadableFile {
 public:
  explicit PosixReadableFile(int fd) : file_(fd) {}

  SystemError Read(char* data, std::size_t size, std::size_t& got) override {
    return ReadSome(file_.Get(), data, size, got);
  }
  SystemError Info(FileInfo& info) override { return InfoOfDescriptor(file_.Get(), info); }
  SystemError Lock(LockKind kind) override { return LockDescriptor(file_.Get(), kind); }

 private:
  FileDescriptor file_;
};

class PosixWritableFile : public WritableFile {
 public:
  // readable: opened for reading too.
  PosixWritableFile(int fd, bool readable) : file_(fd), readable_(readable) {}

  SystemError Read(char* data, std::size_t size, std::size_t& got) override {
    // A file that the user may write but not read cannot be read back.
    if (!readable_) return EACCES;
    return ReadSome(file_.Get(), data, size, got);
  }
  SystemError Info(FileInfo& info) override { return InfoOfDescriptor(file_.Get(), info); }
  SystemError Lock(LockKind kind) override { return LockDescriptor(file_.Get(), kind); }
  SystemError Write(std::string_view bytes) override;
  SystemError Empty() override {
    written_ = writtenBack_ = 0;
    return ErrorUnless(::ftruncate(file_.Get(), 0) == 0 && ::lseek(file_.Get(), 0, SEEK_SET) == 0);
  }
  SystemError Sync() override { return ErrorUnless(::fsync(file_.Get()) == 0); }
  SystemError Close() override { return ErrorUnless(file_.Close()); }
  SystemError RoomFor(std::uint64_t largest) override;
  SystemError Name(const std::string& name) override { return NameUnnamedFile(file_.Get(), name); }
  SystemError ReadAccess(std::unique_ptr<FileAccess>& access) override;
  SystemError TakeOwnership(const FileAccess& old) override;
  SystemError TakePermissions(const FileAccess* old) override {
    // A file that replaces nothing was made with the mode of any new file.
    if (old == nullptr) return 0;
    return ErrorUnless(::fchmod(file_.Get(), static_cast<const PosixAccess*>(old)->info.st_mode & 07777) == 0);
  }

 private:
  FileDescriptor file_;
  bool readable_;
  std::uint64_t written_ = 0;      // since the file was opened or emptied
  std::uint64_t writtenBack_ = 0;  // what the disk has been asked to take
};

// Every few megabytes the disk is asked to start taking what was written,
// without waiting for it: while the caller makes the next bytes, the disk
// writes the last ones, and the flush at the end waits for little.
SystemError PosixWritableFile::Write(std::string_view bytes) {
  if (!WriteAll(file_.Get(), bytes)) return errno;
  written_ += bytes.size();
#ifdef SYNC_FILE_RANGE_WRITE
  constexpr std::uint64_t kWriteBackStep = std::uint64_t{4} << 20;
  if (written_ - writtenBack_ >= kWriteBackStep) {
    ::sync_file_range(file_.Get(), static_cast<off_t>(writtenBack_), static_cast<off_t>(written_ - writtenBack_),
                      SYNC_FILE_RANGE_WRITE);
    writtenBack_ = written_;
  }
#endif
  return 0;
}

SystemError PosixWritableFile::RoomFor(std::uint64_t largest) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && largest > limit.rlim_cur) {
    return EFBIG;
  }
  struct stat info {};
  struct statvfs space {};
  if (::fstat(file_.Get(), &info) != 0) return errno;
  const auto current = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
  if (largest > current && ::fstatvfs(file_.Get(), &space) == 0) {
    const std::uint64_t blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
    // The file's last block may be a new one.
    if (largest - current + space.f_frsize > blocks * space.f_frsize) return ENOSPC;
  }
  return 0;
}

SystemError PosixWritableFile::ReadAccess(std::unique_ptr<FileAccess>& access) {
  auto read = std::make_unique<PosixAccess>();
  if (::fstat(file_.Get(), &read->info) != 0) return errno;
  if (const SystemError error = ReadAttributes(file_.Get(), read->attributes)) return error;
  access = std::move(read);
  return 0;
}

// Owner and group first, since a change of owner clears set-id bits and may
// clear attributes; then the attributes, the access ACL among them, which
// give the file the old one's group permissions, and none that the old file
// lacks (what the folder's default ACL gave the new file); then the file is
// made private again until TakePermissions: with an ACL, that also masks
// its entries.
SystemError PosixWritableFile::TakeOwnership(const FileAccess& old) {
  const PosixAccess& previous = static_cast<const PosixAccess&>(old);
  const int fd = file_.Get();
  // Only a privileged user can give a file away; a file that stays its
  // owner's is written over instead, so that its owner may always write it.
  if (previous.info.st_uid != ::geteuid() || previous.info.st_gid != ::getegid()) {
    if (::fchown(fd, previous.info.st_uid, previous.info.st_gid) != 0) return errno;
  }
  std::vector<std::string> inherited;
  if (const SystemError error = CarriedNames(fd, inherited)) return error;
  for (const std::string& name : inherited) {
    const bool kept = std::any_of(previous.attributes.begin(), previous.attributes.end(),
                                  [&name](const Attribute& attribute) { return attribute.name == name; });
    if (!kept && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA) return errno;
  }
  for (const Attribute& attribute : previous.attributes) {
    if (::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(), 0) != 0) return errno;
  }
  return ErrorUnless(::fchmod(fd, 0600) == 0);
}

// ---- the system

class PosixEnv : public Env {
 public:
  SystemError NewReadableFile(const std::string& name, std::unique_ptr<ReadableFile>& file) override;
  SystemError ResolveSavePath(const std::string& name, SavePath& path) override;
  SystemError OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) override;
  bool FolderLetsReplace(const std::string& path) override;
  SystemError CreateUnnamedFile(const std::string& folder, bool privateFile,
                                std::unique_ptr<WritableFile>& file) override {
    const int fd = OpenUnnamedFile(folder, privateFile ? 0600 : 0666);
    if (fd < 0) return EOPNOTSUPP;
    file = std::make_unique<PosixWritableFile>(fd, false);
    return 0;
  }
  SystemError CreateNamedFile(const std::string& name, bool privateFile,
                              std::unique_ptr<WritableFile>& file) override {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0666);
    if (fd < 0) return errno;
    file = std::make_unique<PosixWritableFile>(fd, false);
    return 0;
  }
  SystemError NameInfo(const std::string& name, FileInfo& info) override {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return errno;
      info = FileInfo{};
      return 0;
    }
    info = InfoOf(status);
    return 0;
  }
  SystemError ReplaceFile(const std::string& from, const std::string& to, WritableFile*) override {
    return ErrorUnless(::rename(from.c_str(), to.c_str()) == 0);
  }
  void RemoveFile(const std::string& name) override { ::unlink(name.c_str()); }
  SystemError RemoveUnheldFile(const std::string& name) override;
  SystemError SyncFolder(const std::string& folder) override {
    // A file system that cannot sync a folder says so with EINVAL; that is
    // no failure of the save.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0 || ::fsync(directory.Get()) == 0 || errno == EINVAL) return 0;
    return errno;
  }
  std::uint64_t AvailableMemory() override;
  std::vector<std::string> FolderNames(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* opened = ::opendir(folder.c_str());
    if (opened == nullptr) return names;
    while (const dirent* entry = ::readdir(opened)) names.emplace_back(entry->d_name);
    ::closedir(opened);
    return names;
  }

  bool IsNameTaken(SystemError error) const override { return error == EEXIST; }
  bool FolderRefuses(SystemError error) const override { return error == EACCES || error == EPERM || error == EROFS; }
  bool IsBusy(SystemError error) const override { return error == EWOULDBLOCK || error == EAGAIN; }
  SystemError ReadOnlyError() const override { return EACCES; }
  SystemError BusyError() const override { return EWOULDBLOCK; }
  SystemError OutOfMemoryError() const override { return ENOMEM; }
  std::string ErrorText(SystemError error) const override {
    return WithoutClosingStops(std::generic_category().message(error));
  }
  std::string FullPath(const std::string& name) const override {
    std::error_code error;
    const fs::path full = fs::absolute(fs::path(name), error);
    if (error) return name;
    return full.lexically_normal().string();
  }
};

SystemError PosixEnv::NewReadableFile(const std::string& name, std::unique_ptr<ReadableFile>& file) {
  // The name is opened before anything looks at it, so what is checked is
  // what was opened: a named pipe without a writer opens at once instead of
  // waiting, and is then refused like any other node that is no regular
  // file, however the name changed since the dialog saw it.
  FileDescriptor opened(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  if (opened.Get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return 0;
    // A folder or a device that this user may not open is still no file.
    if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return 0;
    return error;
  }
  if (::fstat(opened.Get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return 0;
  // A regular file is read the ordinary way, waiting for the disk.
  if (const SystemError error = Blocking(opened.Get())) return error;
  file = std::make_unique<PosixReadableFile>(opened.Release());
  return 0;
}

// Whether the kernel's protection of links would refuse to follow the link
// whose status is link, standing in folder: a link in a sticky folder that
// anyone may write, owned by neither the folder's owner nor this user.
bool IsProtectedLink(const struct stat& link, const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return true;
  const bool sharedSticky = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return sharedSticky && link.st_uid != info.st_uid && link.st_uid != ::geteuid();
}

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

// Adds the parts of a name between its slashes to rest, last part first,
// so that rest.back() is the next one to walk.
void AddParts(std::string_view name, std::vector<std::string>& rest) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at <= name.size();) {
    const std::size_t slash = std::min(name.find('/', at), name.size());
    const std::string_view part = name.substr(at, slash - at);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    at = slash + 1;
  }
  rest.insert(rest.end(), parts.rbegin(), parts.rend());
}

// done, which holds no symbolic link, without its last part.
void LeaveFolder(std::string& done) {
  const std::size_t slash = done.find_last_of('/');
  const std::string_view last = std::string_view(done).substr(slash == std::string::npos ? 0 : slash + 1);
  if (done.empty() || last == "..") {
    done = Joined(done, "..");
  } else if (done != "/") {
    done.erase(slash == std::string::npos ? 0 : std::max<std::size_t>(slash, 1));
  }
}

SystemError PosixEnv::ResolveSavePath(const std::string& name, SavePath& path) {
  // The links are followed here, part by part, and checked as the kernel
  // checks them where its protection is on (fs.protected_symlinks): a save
  // never follows a link that another user planted in a shared sticky
  // folder such as /tmp, whatever the system's setting. What is left is a
  // name without links, which the save's own calls then take as it stands.
  constexpr int kMostLinks = 40;
  std::vector<std::string> rest;
  std::string done = name.starts_with('/') ? "/" : "";
  AddParts(name, rest);
  for (int links = 0; !rest.empty();) {
    const std::string part = std::move(rest.back());
    rest.pop_back();
    if (part == "..") {
      LeaveFolder(done);
      continue;
    }
    const std::string next = Joined(done, part);
    struct stat info {};
    if (::lstat(next.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      // Nothing stands there: the rest of the name is taken as it is.
      done = next;
      for (; !rest.empty(); rest.pop_back()) done = Joined(done, rest.back());
      break;
    }
    if (!S_ISLNK(info.st_mode)) {
      done = next;
      continue;
    }
    if (++links > kMostLinks) return ELOOP;
    if (IsProtectedLink(info, done.empty() ? "." : done)) return EACCES;
    std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1, '\0');
    for (;;) {
      const ssize_t size = ::readlink(next.c_str(), target.data(), target.size());
      if (size < 0) return errno;
      if (static_cast<std::size_t>(size) < target.size()) {
        target.resize(static_cast<std::size_t>(size));
        break;
      }
      target.resize(target.size() * 2);
    }
    if (target.starts_with('/')) done.assign(1, '/');
    AddParts(target, rest);
  }
  path.path = done.empty() ? "." : done;
  const fs::path whole(path.path);
  path.folder = whole.has_parent_path() ? whole.parent_path().string() : ".";
  if (!path.folder.ends_with('/')) path.folder += '/';
  path.leaf = whole.filename().string();
  return 0;
}

SystemError PosixEnv::OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EPERM;
  // A file that the user may write but not read is opened for writing
  // alone.
  bool readable = true;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  }
  FileDescriptor opened(fd);
  if (opened.Get() < 0) return errno;
  if (::fstat(opened.Get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EPERM;
  if (const SystemError error = Blocking(opened.Get())) return error;
  file = std::make_unique<PosixWritableFile>(opened.Release(), readable);
  return 0;
}

bool PosixEnv::FolderLetsReplace(const std::string& path) {
  // In a sticky folder only the owner of a file or of the folder may take
  // that file's name away.
  const fs::path whole(path);
  const std::string folder = whole.has_parent_path() ? whole.parent_path().string() : ".";
  struct stat info {};
  struct stat folderInfo {};
  const uid_t user = ::geteuid();
  if (::stat(path.c_str(), &info) != 0 || ::stat(folder.c_str(), &folderInfo) != 0) return true;
  return (folderInfo.st_mode & S_ISVTX) == 0 || user == 0 || user == info.st_uid || user == folderInfo.st_uid;
}

SystemError PosixEnv::RemoveUnheldFile(const std::string& name) {
  FileDescriptor opened(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (opened.Get() < 0) return errno;
  if (const SystemError error = LockDescriptor(opened.Get(), LockKind::Exclusive)) return error;
  // What is unlinked must be what was found unheld.
  struct stat held {};
  struct stat named {};
  if (::fstat(opened.Get(), &held) != 0 || ::lstat(name.c_str(), &named) != 0) return errno;
  if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) return EWOULDBLOCK;
  return ErrorUnless(::unlink(name.c_str()) == 0);
}

// A value of /proc/meminfo in bytes; nothing where it is missing.
std::optional<std::uint64_t> MemoryValue(const std::string& key) {
  std::ifstream status("/proc/meminfo");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':') {
      return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10) * 1024;
    }
  }
  return std::nullopt;
}

std::uint64_t PosixEnv::AvailableMemory() {
  std::uint64_t available = std::numeric_limits<std::uint64_t>::max();
  const std::optional<std::uint64_t> free = MemoryValue("MemAvailable");
  if (free) available = *free + MemoryValue("SwapFree").value_or(0);
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    available = std::min<std::uint64_t>(available, limit.rlim_cur > used ? limit.rlim_cur - used : 0);
  }
  return available;
}

}  // namespace

Env& SystemEnv() {
  static PosixEnv env;
  return env;
}

}  // namespace tolvaro::rosterfile
