#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro::rosterfile {

// The calls of the system that a save (FileReplacement) is built on. Each
// system has its one implementation; the save itself, with its choices and
// its rollback, is written once over them. Names are the file system's
// bytes on a POSIX system and UTF-8 on Windows.

// An error number of the system (errno on a POSIX system, the system's error
// code on Windows); 0 for success.
using SystemError = int;

// A file open for writing (and, for a rewrite in place, for reading).
class SystemFile {
 public:
  virtual ~SystemFile() = default;

  // Adds bytes where the file position stands.
  virtual SystemError Write(std::string_view bytes) = 0;
  // The whole content, read from the start.
  virtual SystemError ReadAll(std::string& content) = 0;
  // Empties the file and puts the position at its start.
  virtual SystemError Empty() = 0;
  // Puts what was written on the disk.
  virtual SystemError Flush() = 0;
  // Closes the file; the destructor closes a file not closed yet.
  virtual SystemError Close() = 0;
  // Gives a file made without a name the name, which must be free and lie
  // in the same folder.
  virtual SystemError Name(const std::string& name) = 0;
  // The system's descriptor or handle.
  virtual std::intptr_t Native() const = 0;
};

enum class FileKind { Missing, File, Folder, Other };

// The file that a save writes, as the system shows it before the save.
struct SaveTarget {
  std::string path;    // symbolic links followed, in the system's form
  std::string folder;  // the folder, ending with its separator
  std::string leaf;    // the name within it
  FileKind kind = FileKind::Missing;
  bool readOnly = false;           // no write permission at all
  SystemError writeRefusal = 0;    // the refusal to let this user write it
  unsigned links = 1;
  std::uint64_t size = 0;
  bool renameRefused = false;      // the folder lets no new file take its place
};

// Refusals of a target that the system gives no error of its own for.
enum class Refusal { Folder, NoFile, ReadOnly };

// One save's view of the system. It keeps what it learns of the target
// (Examine) for the calls that carry that over to the new file.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Finds and looks at the target of a save of fileName. Where the system
  // can, holds it against other writers until Release.
  virtual SystemError Examine(const std::string& fileName, SaveTarget& target) = 0;
  virtual SystemError ErrorOf(Refusal refusal) const = 0;
  // Whether an error says that a name is taken, or that a folder takes no
  // new file.
  virtual bool IsNameTaken(SystemError error) const = 0;
  virtual bool FolderRefuses(SystemError error) const = 0;

  // The examined target, opened for a rewrite in place.
  virtual SystemError OpenForRewrite(std::unique_ptr<SystemFile>& file) = 0;
  // Whether the target may grow to largest bytes from its current size:
  // the file size limit and the free space, where the system tells them.
  virtual SystemError RoomFor(std::uint64_t largest, std::uint64_t current) = 0;

  // A new empty file in the target's folder that no name leads to, where the
  // file system makes such files. A private file may be read by its owner
  // only; else the file has the mode any new file gets.
  virtual SystemError CreateUnnamed(bool privateFile, std::unique_ptr<SystemFile>& file) = 0;
  // A new hidden file of that name, which must not exist yet.
  virtual SystemError CreateNamed(const std::string& name, bool privateFile, std::unique_ptr<SystemFile>& file) = 0;

  // Gives the new file who owns the target and everything else of it that
  // says who may use it, but its permissions: those come with OpenAccess,
  // and until then the new file stays private. Fails where any of it cannot
  // be carried over.
  virtual SystemError CarryAccess(SystemFile& newFile) = 0;
  // Gives the new file the target's permissions and attributes, or, where
  // it replaces nothing, those of any new file.
  virtual SystemError OpenAccess(SystemFile& newFile) = 0;

  // Lets go of the target held since Examine.
  virtual void Release() = 0;
  // Puts the file from in the place of the file to, in one step.
  virtual SystemError RenameOver(const std::string& from, const std::string& to) = 0;
  // Makes the names in the folder durable.
  virtual SystemError SyncFolder() = 0;
  virtual void Remove(const std::string& name) = 0;
  // The names in the target's folder; none where it cannot be listed.
  virtual std::vector<std::string> FolderNames() = 0;
};

// The file system of this system, for one save.
std::unique_ptr<FileSystem> SystemFileSystem();

}  // namespace tolvaro::rosterfile
