// A save of a file, whole or not at all, over the calls of the system: the
// same choices and the same rollback on every system.

#include "rosterfile/file_replacement.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "roster/error.h"
#include "rosterfile/file_error.h"

namespace tolvaro::rosterfile {
namespace {

constexpr const char* kStreamWriteError = "Stream write error";

constexpr std::size_t kTemporaryLeaf = 200;
constexpr std::size_t kTemporaryDigits = 12;
constexpr const char* kTemporaryEnd = ".tmp";

// The start of the temporary names of a file: hidden, and short enough for
// the file system even when the file's own name is near the limit (cut
// between two characters of UTF-8).
std::string TemporaryPrefix(const std::string& leaf) {
  std::size_t size = std::min(leaf.size(), kTemporaryLeaf);
  while (size > 0 && size < leaf.size() && (static_cast<unsigned char>(leaf[size]) & 0xC0) == 0x80) --size;
  std::string prefix = ".";
  prefix.append(leaf, 0, size);
  prefix += '.';
  return prefix;
}

// A failure of writing, with the system's reason.
[[noreturn]] void FailWrite(const Env& env, SystemError error) {
  throw FileError::WithoutPath("Stream write error. %s", error, env.ErrorText(error));
}

bool SameFile(const FileInfo& one, const FileInfo& other) {
  return one.kind == other.kind && one.device == other.device && one.id == other.id;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Whether name is one of the temporary names that TemporaryName gives with
// prefix.
bool IsTemporaryOf(std::string_view name, const std::string& prefix) {
  const std::string_view end = kTemporaryEnd;
  if (name.size() != prefix.size() + kTemporaryDigits + end.size() || !name.starts_with(prefix) ||
      !name.ends_with(end)) {
    return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                     name.end() - static_cast<std::ptrdiff_t>(end.size()), IsHexDigit);
}

// The content of file from its position on, which stands at its start.
SystemError ReadWhole(ReadableFile& file, std::string& content) {
  FileInfo info;
  if (const SystemError error = file.Info(info)) return error;
  content.assign(static_cast<std::size_t>(info.size) + 1, '\0');
  std::size_t size = 0;
  for (;;) {
    if (size == content.size()) content.resize(content.size() * 2);
    std::size_t got = 0;
    if (const SystemError error = file.Read(content.data() + size, content.size() - size, got)) return error;
    if (got == 0) break;
    size += got;
  }
  content.resize(size);
  return 0;
}

std::string TemporaryName(const std::string& prefix, std::mt19937_64& random) {
  std::string name = prefix;
  constexpr const char* kDigits = "0123456789abcdef";
  std::uint64_t bits = random();
  for (std::size_t i = 0; i < kTemporaryDigits; ++i, bits >>= 4) name += kDigits[bits & 15];
  return name + kTemporaryEnd;
}

}  // namespace

// A replacement goes one of two ways. Normally the new content is written to
// a new file beside the target, flushed, and renamed over the target in one
// step. Where a rename would lose something (a file with more than one name,
// who may use it) or cannot be done (a folder that takes no new file, or lets
// no other user's file be replaced), the file is rewritten in place instead
// at Commit, its old content kept in memory to be written back if the
// rewrite fails.
struct FileReplacement::Impl {
  Impl(const std::string& fileName, NewFileKind kind, Env& env);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Write(std::string_view bytes);
  void Commit();

  [[noreturn]] void FailCreate(SystemError error) const {
    throw FileFailure(env_, "Cannot create file \"%s\". %s", fileName_, error);
  }
  SystemError OpenTarget();
  bool IsAt(WritableFile& file, const std::string& name);
  void RemoveStaleTemporaries();
  void CreateNewFile(NewFileKind kind);
  SystemError CreateUnderTemporaryName();
  bool CarryAccess();
  void DropNewFile();
  void OpenInPlace();
  void CommitInPlace();
  void NameNewFile();

  std::string fileName_;  // as given, for messages
  Env& env_;
  SavePath path_;
  std::unique_ptr<WritableFile> target_;  // the file to replace; null when there is none
  std::unique_ptr<FileAccess> access_;    // who may use it
  std::string prefix_;                    // of the target's temporary names
  std::string temporary_;                 // the new file's name; empty while it has none
                                          // and once it has been renamed
  std::unique_ptr<WritableFile> file_;    // the new file
  std::mt19937_64 random_{std::random_device{}()};
  bool inPlace_ = false;
  // False once a write has failed or Commit has begun: nothing more goes
  // into the file.
  bool acceptsWrites_ = true;
  std::string oldContent_;  // in place: what the file held
  std::string newContent_;  // in place: what it is to hold
};

FileReplacement::Impl::Impl(const std::string& fileName, NewFileKind kind, Env& env)
    : fileName_(fileName), env_(env) {
  if (const SystemError error = env_.ResolveSavePath(fileName_, path_)) FailCreate(error);
  if (const SystemError error = RetryWhileBusy(env_, [this] { return OpenTarget(); })) FailCreate(error);
  FileInfo old;
  if (target_) {
    if (const SystemError error = target_->Info(old)) FailCreate(error);
    // A read-only file is never replaced, even for a user (root, an
    // administrator) whom the system would let write it.
    if (old.readOnly) FailCreate(env_.ReadOnlyError());
  }
  prefix_ = TemporaryPrefix(path_.leaf);
  RemoveStaleTemporaries();
  // A rename would give the new content to one of the file's names only and
  // leave the old content under the others.
  if (target_ && (old.links > 1 || !env_.FolderLetsReplace(path_.path))) {
    OpenInPlace();
    return;
  }
  CreateNewFile(kind);
}

// Opens the file in place and holds it by an exclusive lock against the
// project's other saves and loads of it, until the new content has taken
// its place; a busy error while another holds it, or while another save
// puts a new file in its place.
SystemError FileReplacement::Impl::OpenTarget() {
  target_.reset();
  if (const SystemError error = env_.OpenForSave(path_.path, target_)) return error;
  if (!target_) return 0;
  // A file system without locks leaves the file unlocked.
  if (const SystemError error = target_->Lock(LockKind::Exclusive); env_.IsBusy(error)) return error;
  // A save that held the lock before may have put a new file in the place
  // of the one opened here.
  return IsAt(*target_, path_.path) ? 0 : env_.BusyError();
}

// Whether name still leads to file.
bool FileReplacement::Impl::IsAt(WritableFile& file, const std::string& name) {
  FileInfo held;
  FileInfo named;
  return file.Info(held) == 0 && env_.NameInfo(name, named) == 0 && SameFile(held, named);
}

// What earlier saves of this file left behind when they were cut short: a
// temporary that a live save holds is left alone.
void FileReplacement::Impl::RemoveStaleTemporaries() {
  for (const std::string& name : env_.FolderNames(path_.folder)) {
    if (IsTemporaryOf(name, prefix_)) env_.RemoveUnheldFile(path_.folder + name);
  }
}

// Creates the new file, unnamed where it may and the system can, and gives
// it who may use the target; takes the rewrite in place instead where the
// folder takes no new file, or the new file could not be given that.
void FileReplacement::Impl::CreateNewFile(NewFileKind kind) {
  // Until its commit, the new file of a file that others may not read must
  // not be readable by them either; a file that replaces nothing is the
  // user's as any new file would be.
  const bool privateFile = target_ != nullptr;
  if (kind == NewFileKind::UnnamedWherePossible && env_.CreateUnnamedFile(path_.folder, privateFile, file_) == 0) {
    // Held before it has a name, so that no clean-up takes it for stale.
    // Nothing can hold it before; on a file system without locks, clean-ups
    // remove nothing.
    [[maybe_unused]] const SystemError locked = file_->Lock(LockKind::Exclusive);
  } else {
    if (const SystemError error = CreateUnderTemporaryName()) {
      if (!target_ || !env_.FolderRefuses(error)) FailCreate(error);
      OpenInPlace();
      return;
    }
  }
  if (target_ && !CarryAccess()) {
    DropNewFile();
    OpenInPlace();
  }
}

// Creates the named new file under the first free temporary name, held by
// a lock against the clean-up of other saves.
SystemError FileReplacement::Impl::CreateUnderTemporaryName() {
  for (int attempt = 0;; ++attempt) {
    const std::string name = path_.folder + TemporaryName(prefix_, random_);
    const SystemError error = env_.CreateNamedFile(name, target_ != nullptr, file_);
    if (error == 0) {
      // Between its creation and the lock, another save's clean-up may have
      // taken it for stale and removed it: then it is let go, and another
      // name is tried.
      if (!env_.IsBusy(file_->Lock(LockKind::Exclusive)) && IsAt(*file_, name)) {
        temporary_ = name;
        return 0;
      }
      file_.reset();
      if (attempt == 100) return env_.BusyError();
    } else if (!env_.IsNameTaken(error) || attempt == 100) {
      return error;
    }
  }
}

// Gives the new file who owns the target and who else may use it; false
// where any of it cannot be given.
bool FileReplacement::Impl::CarryAccess() {
  return target_->ReadAccess(access_) == 0 && file_->TakeOwnership(*access_) == 0;
}

void FileReplacement::Impl::DropNewFile() {
  file_.reset();
  if (!temporary_.empty()) env_.RemoveFile(temporary_);
  temporary_.clear();
}

// Reads the target's old content for a rewrite in place; nothing has moved
// its position since it was opened.
void FileReplacement::Impl::OpenInPlace() {
  if (const SystemError error = ReadWhole(*target_, oldContent_)) FailCreate(error);
  inPlace_ = true;
}

FileReplacement::Impl::~Impl() {
  file_.reset();
  if (!temporary_.empty()) env_.RemoveFile(temporary_);
}

void FileReplacement::Impl::Write(std::string_view bytes) {
  if (!acceptsWrites_) throw Error(kStreamWriteError);
  if (inPlace_) {
    newContent_ += bytes;
    return;
  }
  if (const SystemError error = file_->Write(bytes)) {
    acceptsWrites_ = false;
    FailWrite(env_, error);
  }
}

// Once the new content is on the disk, the save is done: a close that fails
// after a successful flush is no failure of it, and the new content takes
// the file's place all the same.
void FileReplacement::Impl::Commit() {
  if (!acceptsWrites_) throw Error(kStreamWriteError);
  acceptsWrites_ = false;  // a second Commit, or one after a failure, writes nothing
  if (inPlace_) {
    CommitInPlace();
    return;
  }
  if (const SystemError error = file_->Sync()) FailWrite(env_, error);
  if (const SystemError error = file_->TakePermissions(access_.get())) FailCreate(error);
  if (temporary_.empty()) NameNewFile();
  // The new file and the old one stay held until the new one stands in the
  // old one's place.
  if (temporary_ != path_.path) {
    if (const SystemError error = env_.ReplaceFile(temporary_, path_.path, target_.get())) FailCreate(error);
  }
  temporary_.clear();
  [[maybe_unused]] const SystemError closed = file_->Close();
  target_.reset();
  if (const SystemError error = env_.SyncFolder(path_.folder)) FailWrite(env_, error);
}

// Names the complete unnamed new file: when there is no file to replace, with
// the target's name, which leaves nothing more to do; else with a temporary
// name for the rename, since a link cannot take the place of a file.
void FileReplacement::Impl::NameNewFile() {
  if (!target_) {
    const SystemError error = file_->Name(path_.path);
    if (error == 0) {
      temporary_ = path_.path;
      return;
    }
    // A file that has come meanwhile (or a dangling symbolic link) is
    // replaced as a named new file would replace it.
    if (!env_.IsNameTaken(error)) FailCreate(error);
  }
  for (int attempt = 0;; ++attempt) {
    const std::string name = path_.folder + TemporaryName(prefix_, random_);
    const SystemError error = file_->Name(name);
    if (error == 0) {
      temporary_ = name;
      return;
    }
    if (!env_.IsNameTaken(error) || attempt == 100) FailCreate(error);
  }
}

// Rewrites the file, and writes the old content back if that fails anywhere.
// What could not be written back is found out before the file is touched.
void FileReplacement::Impl::CommitInPlace() {
  const std::uint64_t largest = std::max(oldContent_.size(), newContent_.size());
  if (const SystemError error = target_->RoomFor(largest)) FailWrite(env_, error);
  // Emptying the file is where creating it would have failed; nothing of it
  // has changed yet.
  if (const SystemError error = target_->Empty()) FailCreate(error);
  SystemError error = target_->Write(newContent_);
  if (error == 0) error = target_->Sync();
  if (error != 0) {
    // The old content goes back, as much of it as the disk takes; the
    // failure is reported either way.
    if (target_->Empty() == 0 && target_->Write(oldContent_) == 0) target_->Sync();
    FailWrite(env_, error);
  }
  [[maybe_unused]] const SystemError closed = target_->Close();
}

FileReplacement::FileReplacement(const std::string& fileName, NewFileKind newFile, Env& env)
    : impl_(std::make_unique<Impl>(fileName, newFile, env)) {}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Write(std::string_view bytes) { impl_->Write(bytes); }

void FileReplacement::Commit() { impl_->Commit(); }

}  // namespace tolvaro::rosterfile
