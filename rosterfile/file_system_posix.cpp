// The calls of a POSIX system that a save is built on.

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "rosterfile/file_system.h"
#include "rosterfile/posix_io.h"
#include "rosterfile/unnamed_file.h"

namespace tolvaro::rosterfile {
namespace {

namespace fs = std::filesystem;

class PosixFile : public SystemFile {
 public:
  explicit PosixFile(int fd) : file_(fd) {}

  SystemError Write(std::string_view bytes) override { return WriteAll(file_.Get(), bytes) ? 0 : errno; }
  SystemError ReadAll(std::string& content) override {
    struct stat info {};
    if (::fstat(file_.Get(), &info) != 0 || ::lseek(file_.Get(), 0, SEEK_SET) != 0) return errno;
    return rosterfile::ReadAll(file_.Get(), static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), content)
               ? 0
               : errno;
  }
  SystemError Empty() override {
    return ::ftruncate(file_.Get(), 0) == 0 && ::lseek(file_.Get(), 0, SEEK_SET) == 0 ? 0 : errno;
  }
  SystemError Flush() override { return ::fsync(file_.Get()) == 0 ? 0 : errno; }
  SystemError Close() override { return file_.Close() ? 0 : errno; }
  SystemError Name(const std::string& name) override { return NameUnnamedFile(file_.Get(), name) ? 0 : errno; }
  std::intptr_t Native() const override { return file_.Get(); }

 private:
  FileDescriptor file_;
};

SystemError Opened(int fd, std::unique_ptr<SystemFile>& file) {
  if (fd < 0) return errno;
  file = std::make_unique<PosixFile>(fd);
  return 0;
}

// The attributes that say who may use a file: its access ACL, and those in
// the namespace that any user may set on his files.
bool IsCarried(std::string_view name) { return name == "system.posix_acl_access" || name.starts_with("user."); }

struct Attribute {
  std::string name;
  std::string value;
};

// The carried attributes of the file name; a file system without attributes
// has none.
SystemError ReadAttributes(const std::string& name, std::vector<Attribute>& attributes) {
  std::string names;
  for (;;) {
    const ssize_t size = ::listxattr(name.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(name.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return errno;
  }
  for (std::size_t at = 0; at < names.size();) {
    const std::string attribute = names.c_str() + at;
    at += attribute.size() + 1;
    if (!IsCarried(attribute)) continue;
    std::string value;
    for (;;) {
      const ssize_t size = ::getxattr(name.c_str(), attribute.c_str(), nullptr, 0);
      if (size < 0) return errno == ENODATA ? 0 : errno;
      value.resize(static_cast<std::size_t>(size));
      const ssize_t got = ::getxattr(name.c_str(), attribute.c_str(), value.data(), value.size());
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        break;
      }
      if (errno != ERANGE) return errno;
    }
    attributes.push_back({attribute, std::move(value)});
  }
  return 0;
}

class PosixFileSystem : public FileSystem {
 public:
  SystemError Examine(const std::string& fileName, SaveTarget& target) override;
  SystemError ErrorOf(Refusal refusal) const override {
    switch (refusal) {
      case Refusal::Folder:
        return EISDIR;
      case Refusal::NoFile:
        return EPERM;
      case Refusal::ReadOnly:
        break;
    }
    return EACCES;
  }
  bool IsNameTaken(SystemError error) const override { return error == EEXIST; }
  bool FolderRefuses(SystemError error) const override {
    return error == EACCES || error == EPERM || error == EROFS;
  }

  SystemError OpenForRewrite(std::unique_ptr<SystemFile>& file) override {
    FileDescriptor opened(::open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (opened.Get() < 0) return errno;
    struct stat info {};
    if (::fstat(opened.Get(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EPERM;
    const int flags = ::fcntl(opened.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    file = std::make_unique<PosixFile>(opened.Release());
    return 0;
  }
  SystemError RoomFor(std::uint64_t largest, std::uint64_t current) override;

  SystemError CreateUnnamed(bool privateFile, std::unique_ptr<SystemFile>& file) override {
    const int fd = OpenUnnamedFile(folder_, privateFile ? 0600 : 0666);
    return fd < 0 ? EOPNOTSUPP : Opened(fd, file);
  }
  SystemError CreateNamed(const std::string& name, bool privateFile, std::unique_ptr<SystemFile>& file) override {
    return Opened(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0666), file);
  }
  SystemError CarryAccess(SystemFile& newFile) override;
  SystemError OpenAccess(SystemFile& newFile) override {
    // A file that replaces nothing was made with the mode of any new file.
    if (!replacing_) return 0;
    return ::fchmod(static_cast<int>(newFile.Native()), old_.st_mode & 07777) == 0 ? 0 : errno;
  }

  void Release() override {}
  SystemError RenameOver(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  SystemError SyncFolder() override {
    // A file system that cannot sync a folder says so with EINVAL; that is
    // no failure of the save.
    FileDescriptor directory(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0 || ::fsync(directory.Get()) == 0 || errno == EINVAL) return 0;
    return errno;
  }
  void Remove(const std::string& name) override { ::unlink(name.c_str()); }
  std::vector<std::string> FolderNames() override {
    std::vector<std::string> names;
    DIR* folder = ::opendir(folder_.c_str());
    if (folder == nullptr) return names;
    while (const dirent* entry = ::readdir(folder)) names.emplace_back(entry->d_name);
    ::closedir(folder);
    return names;
  }

 private:
  std::string target_;
  std::string folder_;
  struct stat old_ {};
  bool replacing_ = false;
};

SystemError PosixFileSystem::Examine(const std::string& fileName, SaveTarget& target) {
  target.path = fileName;
  struct stat info {};
  if (::lstat(fileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    std::error_code error;
    const fs::path linked = fs::canonical(fs::path(fileName), error);
    if (!error) target.path = linked.string();
  }
  const fs::path path(target.path);
  target.folder = path.has_parent_path() ? path.parent_path().string() : ".";
  if (!target.folder.ends_with('/')) target.folder += '/';
  target.leaf = path.filename().string();
  target_ = target.path;
  folder_ = target.folder;

  if (::stat(target.path.c_str(), &info) != 0) {
    if (errno != ENOENT) return errno;
    target.kind = FileKind::Missing;
    return 0;
  }
  old_ = info;
  replacing_ = S_ISREG(info.st_mode);
  target.kind = S_ISREG(info.st_mode) ? FileKind::File : S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
  // A file without any write bit is read-only even for a user (root) whom
  // the system would let write it; the rename would not ask.
  target.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) target.writeRefusal = errno;
  target.links = static_cast<unsigned>(info.st_nlink);
  target.size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
  // In a sticky folder only the owner of a file or of the folder may take
  // that file's name away.
  struct stat folder {};
  const uid_t user = ::geteuid();
  target.renameRefused = ::stat(folder_.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
                         user != 0 && user != info.st_uid && user != folder.st_uid;
  return 0;
}

SystemError PosixFileSystem::RoomFor(std::uint64_t largest, std::uint64_t current) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && largest > limit.rlim_cur) {
    return EFBIG;
  }
  struct statvfs space {};
  if (largest > current && ::statvfs(folder_.c_str(), &space) == 0) {
    const std::uint64_t blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
    // The file's last block may be a new one.
    if (largest - current + space.f_frsize > blocks * space.f_frsize) return ENOSPC;
  }
  return 0;
}

// Owner and group first, since a change of owner clears set-id bits and may
// clear attributes; then the attributes, the access ACL among them, which
// give the file the old one's group permissions; then the file is made
// private again until OpenAccess: with an ACL, that also masks its entries.
SystemError PosixFileSystem::CarryAccess(SystemFile& newFile) {
  const int fd = static_cast<int>(newFile.Native());
  if (old_.st_uid != ::geteuid() || old_.st_gid != ::getegid()) {
    // Only a privileged user can give a file away; anyone else keeps the
    // group where he is in it, and the file is his, as a new file would be.
    if (::fchown(fd, old_.st_uid, old_.st_gid) != 0) {
      if (errno != EPERM || ::fchown(fd, static_cast<uid_t>(-1), old_.st_gid) != 0) return errno;
    }
  }
  std::vector<Attribute> attributes;
  if (const SystemError error = ReadAttributes(target_, attributes)) return error;
  for (const Attribute& attribute : attributes) {
    if (::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(), 0) != 0) return errno;
  }
  return ::fchmod(fd, 0600) == 0 ? 0 : errno;
}

}  // namespace

std::unique_ptr<FileSystem> SystemFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace tolvaro::rosterfile
