#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rosterfile/file_env.h"

namespace tolvaro::rosterfile {

// Where the new file of a FileReplacement stands until Commit.
//   UnnamedWherePossible  nowhere, where the folder's file system makes files
//                         without a name, so that a process that dies before
//                         the commit leaves nothing behind; else as Named.
//   Named                 under a hidden name beside the target, which such
//                         a death leaves behind: the way of other file
//                         systems and of Windows, which tests can take on any.
enum class NewFileKind { UnnamedWherePossible, Named };

// Replaces the file fileName whole or not at all. The constructor checks the
// target and creates the new file; Write adds bytes to it; Commit flushes it
// to the disk and only then puts it in the target's place with one rename,
// so an existing file is never left half written. A symbolic link is
// followed: the file it names is replaced (or, for a link to nothing,
// created), but on a POSIX system never a link that the kernel's protection
// of shared sticky folders would refuse to follow, whatever its setting: a
// link in a sticky folder that anyone may write, owned by neither the
// folder's owner nor the saver ("Permission denied").
//
// The file to replace is held by an exclusive lock (Windows: opened for
// writing, sharing only reading) from the constructor until the new content
// stands in its place, so that the project's own loads (ReadFileInPieces)
// and saves of it wait meanwhile; a save finds a file that another holds by
// waiting up to kBusyWait, then fails as for a file that another program
// holds. The new file is held the same way until it has taken the target's
// place, so that the clean-up of another save never takes it for stale:
// temporaries that earlier saves of the same file left behind (a process
// killed during a save) are removed when nothing holds them.
//
// Who may use the file stays as it was. The new file takes over the old
// one's owner and group, permission bits, access ACL and the user's
// extended attributes (user.*), and keeps none of the attributes that the
// old file lacks (the entries of the folder's default ACL) on a POSIX
// system; its owner, group, DACL and attributes (hidden, system, not
// indexed; the archive bit set as for any changed file) on Windows. Where
// the owner cannot be given to a new file (a save by another user, who may
// not give files away), the file is rewritten in place, so that it stays
// its owner's and its owner may always write it. Until just before the
// rename the new file of an existing file is readable by its owner only.
// On a POSIX system, an unnamed new file is first linked to a hidden name for
// that rename, since a link cannot replace a file: a death between the two
// calls leaves that complete file behind. Where there is no file to replace,
// the link gives it the target's name at once.
// Until Commit has succeeded, destruction removes the new file and the
// target keeps its old content. Once the new content is flushed to the disk
// the save is done: a close that fails after it is no failure.
//
// Rewriting in place. Some targets are written over instead of replaced: a
// file with more than one hard link (a new file would take the place of one
// name only, and the others would keep the old content); a file whose group,
// owner, ACL or attributes a new file could not be given (another user's
// file, a group the user is not in); a file that the user may write in a folder where no new file
// can be made (the folder refuses it: EACCES, EPERM, EROFS on a POSIX
// system; access denied on Windows) or where no other user's file may be
// replaced (a sticky folder). The constructor then reads the file's old
// content, which stays in memory; Write only gathers the new bytes; Commit
// checks that the file may hold the larger of the old and the new content
// (the file size limit, the free space the system reports) and fails
// before touching the file where it may not; it then empties the file,
// writes the new content and flushes it to the disk. Should a write or the
// flush fail, the old content is written back and flushed before the
// failure is reported, so the file is as it was (unless even that fails: a
// disk that another program filled meanwhile). The file keeps its identity,
// its links, owner, group, permissions, ACL and attributes. Such a rewrite
// is not atomic: a process killed during Commit leaves the file with its
// old content, empty, or holding the first part of the new content (the
// whole of it once the writing is done); killed while the old content is
// written back, the first part of the old content. A machine that stops
// meanwhile may leave less. A file that the user may write but not read
// cannot be rewritten so, and counts as one that cannot be replaced.
//
// Throws Error
//   "Cannot create file "%s". %s"  the file cannot be created or replaced (a
//                                  read-only file counts, even for a user
//                                  such as root or an administrator whom the
//                                  system would let write it; so do a
//                                  folder of that name, a file that another
//                                  program holds open without sharing it,
//                                  or that another save holds longer than
//                                  kBusyWait, a refused link, and a bad
//                                  path);
//   "Stream write error. %s"       writing or flushing fails, with the
//                                  system's reason (a full disk, a file size
//                                  limit: SIGXFSZ is held off so that the
//                                  limit fails the write instead of ending
//                                  the process); a FileError without a path.
class FileReplacement {
 public:
  // Over the calls of env, which must outlive the replacement.
  explicit FileReplacement(const std::string& fileName, NewFileKind newFile = NewFileKind::UnnamedWherePossible,
                           Env& env = SystemEnv());
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tolvaro::rosterfile
