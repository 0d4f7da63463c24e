// A save of a file, whole or not at all, over the calls of the system's file
// system: the same choices and the same rollback on every system.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "roster/error.h"
#include "rosterfile/file_access.h"
#include "rosterfile/file_error.h"
#include "rosterfile/file_system.h"

namespace tolvaro::rosterfile {
namespace {

constexpr const char* kStreamWriteError = "Stream write error";

[[noreturn]] void FailCreate(const std::string& fileName, SystemError error) {
  throw FileError("Cannot create file \"%s\". %s", FullPath(fileName), error);
}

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
  Impl(const std::string& fileName, NewFileKind kind, std::unique_ptr<FileSystem> system);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Write(std::string_view bytes);
  void Commit();

  void RemoveStaleTemporaries();
  void CreateNewFile(NewFileKind kind);
  SystemError CreateUnderTemporaryName();
  void DropNewFile();
  void OpenInPlace();
  void CommitInPlace();
  void NameNewFile();

  std::string fileName_;  // as given, for messages
  std::unique_ptr<FileSystem> system_;
  SaveTarget target_;
  std::string prefix_;     // of the target's temporary names
  std::string temporary_;  // the new file's name; empty while it has none
                           // and once it has been renamed
  std::unique_ptr<SystemFile> file_;  // the new file, or the target in place
  std::mt19937_64 random_{std::random_device{}()};
  bool replacing_ = false;
  bool inPlace_ = false;
  bool failed_ = false;     // a write failed, or Commit has run
  std::string oldContent_;  // in place: what the file held
  std::string newContent_;  // in place: what it is to hold
};

FileReplacement::Impl::Impl(const std::string& fileName, NewFileKind kind, std::unique_ptr<FileSystem> system)
    : fileName_(fileName), system_(std::move(system)) {
  if (const SystemError error = system_->Examine(fileName_, target_)) FailCreate(fileName_, error);
  switch (target_.kind) {
    case FileKind::Missing:
      break;
    case FileKind::Folder:
      FailCreate(fileName_, system_->ErrorOf(Refusal::Folder));
    case FileKind::Other:
      FailCreate(fileName_, system_->ErrorOf(Refusal::NoFile));
    case FileKind::File:
      // A read-only file is never replaced, even for a user (root, an
      // administrator) whom the system would let write it.
      if (target_.readOnly) FailCreate(fileName_, system_->ErrorOf(Refusal::ReadOnly));
      if (target_.writeRefusal != 0) FailCreate(fileName_, target_.writeRefusal);
      replacing_ = true;
      break;
  }
  prefix_ = TemporaryPrefix(target_.leaf);
  RemoveStaleTemporaries();
  // A rename would give the new content to one of the file's names only and
  // leave the old content under the others.
  if (replacing_ && (target_.links > 1 || target_.renameRefused)) {
    OpenInPlace();
    return;
  }
  CreateNewFile(kind);
}

// What earlier saves of this file left behind when they were cut short.
void FileReplacement::Impl::RemoveStaleTemporaries() {
  for (const std::string& name : system_->FolderNames()) {
    if (IsTemporaryOf(name, prefix_)) system_->Remove(target_.folder + name);
  }
}

// Creates the new file, unnamed where it may and the system can, and gives
// it who may use the target; takes the rewrite in place instead where the
// folder takes no new file, or the new file could not be given that.
void FileReplacement::Impl::CreateNewFile(NewFileKind kind) {
  // Until its commit, the new file of a file that others may not read must
  // not be readable by them either; a file that replaces nothing is the
  // user's as any new file would be.
  SystemError error = 1;
  if (kind == NewFileKind::UnnamedWherePossible) error = system_->CreateUnnamed(replacing_, file_);
  if (error != 0) error = CreateUnderTemporaryName();
  if (error != 0) {
    if (!replacing_ || !system_->FolderRefuses(error)) FailCreate(fileName_, error);
    OpenInPlace();
    return;
  }
  if (replacing_ && system_->CarryAccess(*file_) != 0) {
    DropNewFile();
    OpenInPlace();
  }
}

// Creates the named new file under the first free temporary name.
SystemError FileReplacement::Impl::CreateUnderTemporaryName() {
  for (int attempt = 0;; ++attempt) {
    const std::string name = target_.folder + TemporaryName(prefix_, random_);
    const SystemError error = system_->CreateNamed(name, replacing_, file_);
    if (error == 0) {
      temporary_ = name;
      return 0;
    }
    if (!system_->IsNameTaken(error) || attempt == 100) return error;
  }
}

void FileReplacement::Impl::DropNewFile() {
  file_.reset();
  if (!temporary_.empty()) system_->Remove(temporary_);
  temporary_.clear();
}

// Opens the target for a rewrite in place and reads its old content.
void FileReplacement::Impl::OpenInPlace() {
  if (const SystemError error = system_->OpenForRewrite(file_)) FailCreate(fileName_, error);
  if (const SystemError error = file_->ReadAll(oldContent_)) FailCreate(fileName_, error);
  inPlace_ = true;
}

FileReplacement::Impl::~Impl() {
  file_.reset();
  if (!temporary_.empty()) system_->Remove(temporary_);
}

void FileReplacement::Impl::Write(std::string_view bytes) {
  if (failed_) throw Error(kStreamWriteError);
  if (inPlace_) {
    newContent_ += bytes;
    return;
  }
  if (file_->Write(bytes) != 0) {
    failed_ = true;
    throw Error(kStreamWriteError);
  }
}

// Once the new content is on the disk, the save is done: a close that fails
// after a successful flush is no failure of it, and the new content takes
// the file's place all the same.
void FileReplacement::Impl::Commit() {
  if (failed_) throw Error(kStreamWriteError);
  failed_ = true;  // a second Commit, or one after a failure, writes nothing
  if (inPlace_) {
    CommitInPlace();
    return;
  }
  if (file_->Flush() != 0) throw Error(kStreamWriteError);
  if (const SystemError error = system_->OpenAccess(*file_)) FailCreate(fileName_, error);
  if (temporary_.empty()) NameNewFile();
  [[maybe_unused]] const SystemError closed = file_->Close();
  system_->Release();
  if (temporary_ != target_.path) {
    if (const SystemError error = system_->RenameOver(temporary_, target_.path)) FailCreate(fileName_, error);
  }
  temporary_.clear();
  if (system_->SyncFolder() != 0) throw Error(kStreamWriteError);
}

// Names the complete unnamed new file: when there is no file to replace, with
// the target's name, which leaves nothing more to do; else with a temporary
// name for the rename, since a link cannot take the place of a file.
void FileReplacement::Impl::NameNewFile() {
  if (!replacing_) {
    const SystemError error = file_->Name(target_.path);
    if (error == 0) {
      temporary_ = target_.path;
      return;
    }
    // A file that has come meanwhile (or a dangling symbolic link) is
    // replaced as a named new file would replace it.
    if (!system_->IsNameTaken(error)) FailCreate(fileName_, error);
  }
  for (int attempt = 0;; ++attempt) {
    const std::string name = target_.folder + TemporaryName(prefix_, random_);
    const SystemError error = file_->Name(name);
    if (error == 0) {
      temporary_ = name;
      return;
    }
    if (!system_->IsNameTaken(error) || attempt == 100) FailCreate(fileName_, error);
  }
}

// Rewrites the file, and writes the old content back if that fails anywhere.
// What could not be written back is found out before the file is touched.
void FileReplacement::Impl::CommitInPlace() {
  const std::uint64_t largest = std::max(oldContent_.size(), newContent_.size());
  if (system_->RoomFor(largest, oldContent_.size()) != 0) throw Error(kStreamWriteError);
  // Emptying the file is where creating it would have failed; nothing of it
  // has changed yet.
  if (const SystemError error = file_->Empty()) FailCreate(fileName_, error);
  if (file_->Write(newContent_) != 0 || file_->Flush() != 0) {
    // The old content goes back, as much of it as the disk takes; the
    // failure is reported either way.
    if (file_->Empty() == 0 && file_->Write(oldContent_) == 0) file_->Flush();
    throw Error(kStreamWriteError);
  }
  [[maybe_unused]] const SystemError closed = file_->Close();
}

FileReplacement::FileReplacement(const std::string& fileName, NewFileKind newFile)
    : FileReplacement(fileName, newFile, SystemFileSystem()) {}

FileReplacement::FileReplacement(const std::string& fileName, NewFileKind newFile,
                                 std::unique_ptr<FileSystem> system)
    : impl_(std::make_unique<Impl>(fileName, newFile, std::move(system))) {}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Write(std::string_view bytes) { impl_->Write(bytes); }

void FileReplacement::Commit() { impl_->Commit(); }

}  // namespace tolvaro::rosterfile
