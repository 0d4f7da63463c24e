#pragma once

// The calls of the system that reading and saving roster files are built
// on: one interface, one implementation per system (file_env_posix.cpp,
// file_env_win32.cpp), chosen by the build. What is built on them is
// written once (file_pieces.h, file_replacement.h). EnvWrapper and the file
// wrappers forward every call, so that a test overrides one of them to
// plant a fault.
//
// Names are the file system's bytes on a POSIX system and UTF-8 on Windows;
// the system's texts come in the same encoding. A call gives a SystemError:
// 0 for success, else errno on a POSIX system or the system's error code on
// Windows. Nothing here remembers a file between calls: each call names the
// file it works on, or is a call of an open file.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro::rosterfile {

using SystemError = int;

enum class FileKind { Missing, File, Folder, Other };

// A file as the system shows it at one moment.
struct FileInfo {
  FileKind kind = FileKind::Missing;
  // The file's identity: its file system and its number there.
  std::uint64_t device = 0;
  std::uint64_t id = 0;
  std::uint64_t size = 0;
  // When its content last changed, in the system's own unit.
  std::int64_t modified = 0;
  unsigned links = 1;
  // Nobody may write it: no write permission bit at all, or the read-only
  // attribute.
  bool readOnly = false;
};

// A lock that a file holds against the locks of other open files of it,
// whatever process holds them, until it is closed or its process ends:
// any number of Shared ones, or one Exclusive.
enum class LockKind { Shared, Exclusive };

// Who may use a file (owner, group, permissions, ACL, attributes) as one
// system keeps it; only the implementation that read it looks into it.
class FileAccess {
 public:
  virtual ~FileAccess() = default;
};

// A file open for reading.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;

  // Reads at most size bytes from where the last read ended into data; got
  // is 0 at the end of the file.
  virtual SystemError Read(char* data, std::size_t size, std::size_t& got) = 0;
  virtual SystemError Info(FileInfo& info) = 0;
  // Takes the lock at once or fails with a busy error (Env::IsBusy) where
  // another open file of it holds one that this one would conflict with.
  // The lock binds only those who take one too: it keeps the project's own
  // readers and writers of a file apart, and a lock file of a process
  // (recovery files) from the others. A file system that knows no locks
  // fails with another error.
  virtual SystemError Lock(LockKind kind) = 0;
};

// A file open for writing: a new file, or a file to be replaced as a save
// opened it, which may be read too where the user may read it (a read
// fails otherwise).
class WritableFile : public ReadableFile {
 public:
  // Adds bytes where the file position stands.
  virtual SystemError Write(std::string_view bytes) = 0;
  // Empties the file and puts the position at its start.
  virtual SystemError Empty() = 0;
  // Puts what was written on the disk.
  virtual SystemError Sync() = 0;
  // Closes the file; the destructor closes a file not closed yet.
  virtual SystemError Close() = 0;
  // Whether the file may grow to largest bytes from its size now: the file
  // size limit and the free space, where the system tells them.
  virtual SystemError RoomFor(std::uint64_t largest) = 0;

  // Gives a file made without a name the name, which must be free and lie
  // in the same folder.
  virtual SystemError Name(const std::string& name) = 0;

  // Who may use this file.
  virtual SystemError ReadAccess(std::unique_ptr<FileAccess>& access) = 0;
  // Gives this new file the owner of old and everything else of it that
  // says who may use it, but its permissions, which TakePermissions gives;
  // until then the file stays private. Fails where any of it cannot be
  // given.
  virtual SystemError TakeOwnership(const FileAccess& old) = 0;
  // Gives this new file the permissions and attributes of old, or, with no
  // old file, those of any new file.
  virtual SystemError TakePermissions(const FileAccess* old) = 0;
};

// The name a save writes, once the symbolic links on the way are followed,
// in the system's form.
struct SavePath {
  std::string path;
  std::string folder;  // ending with its separator
  std::string leaf;    // the name within the folder
};

class Env {
 public:
  virtual ~Env() = default;

  // ---- reading
  // Opens the regular file name for reading, with other programs allowed to
  // read it but not to write it where the system can hold them off. Leaves
  // file null when there is no file of that name (nothing, a folder, a
  // device, a pipe or another kind of node). Nothing that is no file is
  // ever waited for: a named pipe never blocks, even one that took the
  // place of a file meanwhile, and a device's name is not opened where the
  // system tells it by name.
  virtual SystemError NewReadableFile(const std::string& name, std::unique_ptr<ReadableFile>& file) = 0;

  // ---- saving
  virtual SystemError ResolveSavePath(const std::string& name, SavePath& path) = 0;
  // Opens the file at path (as ResolveSavePath gave it) to be replaced or
  // written over, held against other writers where the system can until it
  // is closed. Leaves file null when nothing stands there; fails for a
  // folder or another node that is no file.
  virtual SystemError OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) = 0;
  // What the name leads to now, symbolic links followed: kind Missing when
  // nothing.
  virtual SystemError NameInfo(const std::string& name, FileInfo& info) = 0;
  // Whether the folder of path lets this user put another file in its
  // place (a sticky folder lets only the owner of the file or of the
  // folder).
  virtual bool FolderLetsReplace(const std::string& path) = 0;
  // A new empty file in folder that no name leads to, where the file system
  // makes such files and it could be named later. A private file may be read
  // by its owner only; else the file has the mode any new file gets.
  virtual SystemError CreateUnnamedFile(const std::string& folder, bool privateFile,
                                        std::unique_ptr<WritableFile>& file) = 0;
  // A new hidden file of that name, which must not exist yet.
  virtual SystemError CreateNamedFile(const std::string& name, bool privateFile,
                                      std::unique_ptr<WritableFile>& file) = 0;
  // Puts the file from in the place of the file to, in one step. heldTarget
  // is the file at to as OpenForSave gave it, or null: where the system
  // cannot replace a file that is held open (Windows) it is closed first.
  virtual SystemError ReplaceFile(const std::string& from, const std::string& to, WritableFile* heldTarget) = 0;
  virtual void RemoveFile(const std::string& name) = 0;
  // Removes the file name unless an open file of it holds a lock or keeps
  // others from deleting it (a live save's new file), which gives a busy
  // error; a file this user may not open stays too.
  virtual SystemError RemoveUnheldFile(const std::string& name) = 0;
  // Makes the names in the folder durable.
  virtual SystemError SyncFolder(const std::string& folder) = 0;
  // The names in the folder; none where it cannot be listed.
  virtual std::vector<std::string> FolderNames(const std::string& folder) = 0;

  // ---- memory
  // About how many bytes this process may still take: the memory the
  // system has free for it (swap included) and the room its own limits
  // leave; the largest number when the system does not tell.
  virtual std::uint64_t AvailableMemory() = 0;

  // ---- errors and names
  // Whether an error says that a name is taken, or that a folder takes no
  // new file.
  virtual bool IsNameTaken(SystemError error) const = 0;
  virtual bool FolderRefuses(SystemError error) const = 0;
  // Whether an error says that another open file of it holds the file (a
  // lock, or the system's sharing rules).
  virtual bool IsBusy(SystemError error) const = 0;
  // The error of a save refused because nobody may write the file, and of
  // a file that others hold.
  virtual SystemError ReadOnlyError() const = 0;
  virtual SystemError BusyError() const = 0;
  // The error of a lack of memory.
  virtual SystemError OutOfMemoryError() const = 0;
  // The system's description of an error (on Windows in the user's
  // language), without trailing full stops, blanks or line breaks.
  virtual std::string ErrorText(SystemError error) const = 0;
  // The full path of name as the file messages show it.
  virtual std::string FullPath(const std::string& name) const = 0;
};

// The system's own calls.
Env& SystemEnv();

// How long a reader or a saver waits for another's hold on a file to end
// before it gives up.
inline constexpr std::chrono::milliseconds kBusyWait{3000};

// Runs attempt until it gives anything but a busy error of env, for at most
// kBusyWait; gives what the last run gave.
SystemError RetryWhileBusy(const Env& env, const std::function<SystemError()>& attempt);

// text without the full stops, blanks and line breaks that a system's
// description of an error ends with, so that a message can add its own end.
std::string WithoutClosingStops(std::string text);

// Forwards every call to another Env, which must outlive it.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env& target) : target_(target) {}

  Env& Target() const { return target_; }

  SystemError NewReadableFile(const std::string& name, std::unique_ptr<ReadableFile>& file) override {
    return target_.NewReadableFile(name, file);
  }
  SystemError ResolveSavePath(const std::string& name, SavePath& path) override {
    return target_.ResolveSavePath(name, path);
  }
  SystemError OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) override {
    return target_.OpenForSave(path, file);
  }
  bool FolderLetsReplace(const std::string& path) override { return target_.FolderLetsReplace(path); }
  SystemError CreateUnnamedFile(const std::string& folder, bool privateFile,
                                std::unique_ptr<WritableFile>& file) override {
    return target_.CreateUnnamedFile(folder, privateFile, file);
  }
  SystemError CreateNamedFile(const std::string& name, bool privateFile,
                              std::unique_ptr<WritableFile>& file) override {
    return target_.CreateNamedFile(name, privateFile, file);
  }
  SystemError ReplaceFile(const std::string& from, const std::string& to, WritableFile* heldTarget) override {
    return target_.ReplaceFile(from, to, heldTarget);
  }
  void RemoveFile(const std::string& name) override { target_.RemoveFile(name); }
  SystemError SyncFolder(const std::string& folder) override { return target_.SyncFolder(folder); }
  SystemError NameInfo(const std::string& name, FileInfo& info) override { return target_.NameInfo(name, info); }
  SystemError RemoveUnheldFile(const std::string& name) override { return target_.RemoveUnheldFile(name); }
  std::vector<std::string> FolderNames(const std::string& folder) override { return target_.FolderNames(folder); }
  std::uint64_t AvailableMemory() override { return target_.AvailableMemory(); }
  bool IsNameTaken(SystemError error) const override { return target_.IsNameTaken(error); }
  bool FolderRefuses(SystemError error) const override { return target_.FolderRefuses(error); }
  bool IsBusy(SystemError error) const override { return target_.IsBusy(error); }
  SystemError ReadOnlyError() const override { return target_.ReadOnlyError(); }
  SystemError BusyError() const override { return target_.BusyError(); }
  SystemError OutOfMemoryError() const override { return target_.OutOfMemoryError(); }
  std::string ErrorText(SystemError error) const override { return target_.ErrorText(error); }
  std::string FullPath(const std::string& name) const override { return target_.FullPath(name); }

 private:
  Env& target_;
};

// Forwards every call to the file it owns.
class ReadableFileWrapper : public ReadableFile {
 public:
  explicit ReadableFileWrapper(std::unique_ptr<ReadableFile> target) : target_(std::move(target)) {}

  SystemError Read(char* data, std::size_t size, std::size_t& got) override { return target_->Read(data, size, got); }
  SystemError Info(FileInfo& info) override { return target_->Info(info); }
  SystemError Lock(LockKind kind) override { return target_->Lock(kind); }

 private:
  std::unique_ptr<ReadableFile> target_;
};

// Forwards every call to the file it owns.
class WritableFileWrapper : public WritableFile {
 public:
  explicit WritableFileWrapper(std::unique_ptr<WritableFile> target) : target_(std::move(target)) {}

  SystemError Read(char* data, std::size_t size, std::size_t& got) override { return target_->Read(data, size, got); }
  SystemError Info(FileInfo& info) override { return target_->Info(info); }
  SystemError Lock(LockKind kind) override { return target_->Lock(kind); }
  SystemError Write(std::string_view bytes) override { return target_->Write(bytes); }
  SystemError Empty() override { return target_->Empty(); }
  SystemError Sync() override { return target_->Sync(); }
  SystemError Close() override { return target_->Close(); }
  SystemError RoomFor(std::uint64_t largest) override { return target_->RoomFor(largest); }
  SystemError Name(const std::string& name) override { return target_->Name(name); }
  SystemError ReadAccess(std::unique_ptr<FileAccess>& access) override { return target_->ReadAccess(access); }
  SystemError TakeOwnership(const FileAccess& old) override { return target_->TakeOwnership(old); }
  SystemError TakePermissions(const FileAccess* old) override { return target_->TakePermissions(old); }

 private:
  std::unique_ptr<WritableFile> target_;
};

}  // namespace tolvaro::rosterfile
