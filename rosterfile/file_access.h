#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro::rosterfile {

// The whole content of the regular file fileName, or nothing when there is no
// file of that name (a missing name, a folder or another kind of node).
// The name is opened without waiting and only then looked at, so a named
// pipe never blocks, even one that took the place of a file meanwhile.
// Throws FileError "Cannot open file "%s". %s" when the file exists but
// cannot be opened, and Error "Stream read error" when reading it fails.
std::optional<std::string> ReadWholeFile(const std::string& fileName);

// Largest piece that ReadWholeFileInPieces gives.
inline constexpr std::size_t kFilePieceSize = std::size_t{64} << 10;

// A piece of a file's content: size bytes at bytes.
struct FilePiece {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;

  std::string_view View() const { return {bytes.get(), size}; }
};

// What ReadWholeFile gives, with the same failures, in pieces of at most
// kFilePieceSize bytes, none of them empty: a reader that goes through them
// in order can let each go once it has passed it, so that the file never
// needs one block of its whole size and the memory of the pieces it passed
// is free for what it builds.
std::optional<std::vector<FilePiece>> ReadWholeFileInPieces(const std::string& fileName);

// Where the new file of a FileReplacement stands until Commit.
//   UnnamedWherePossible  nowhere, where the folder's file system makes files
//                         without a name, so that a process that dies before
//                         the commit leaves nothing behind; else as Named.
//   Named                 under a hidden name beside the target, which such
//                         a death leaves behind: the way of other file
//                         systems, which tests can take on any.
enum class NewFileKind { UnnamedWherePossible, Named };

// Replaces the file fileName whole or not at all. The constructor checks the
// target and creates the new file; Write adds bytes to it; Commit flushes it
// to the disk and only then puts it in the target's place with one rename,
// so an existing file is never left half written. An unnamed new file is
// first linked to a hidden name for that rename, since a link cannot replace
// a file: a death between the two calls leaves that complete file behind.
// Where there is no file to replace, the link gives it the target's name at
// once. The new file keeps the replaced one's permission bits (and its
// owner, where the user may give files away). A symbolic link is followed:
// the file it names is replaced.
// Until Commit has succeeded, destruction removes the new file and the
// target keeps its old content. Throws Error
//   "Cannot create file "%s". %s"  the file cannot be created or replaced (a
//                                  read-only file counts, even for a user
//                                  such as root whom the system would let
//                                  write it);
//   "Stream write error"           writing or flushing fails (a full disk, a
//                                  file size limit: SIGXFSZ is held off so
//                                  that the limit fails the write instead of
//                                  ending the process).
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& fileName,
                           NewFileKind newFile = NewFileKind::UnnamedWherePossible);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  void NameNewFile(int fd);

  std::string fileName_;       // as given, for messages
  std::string target_;         // the file that is replaced
  std::string folder_;
  std::string temporary_;      // the new file's name; empty while it has
                               // none and once it has been renamed
  int fd_ = -1;
  bool replacing_ = false;
  unsigned oldMode_ = 0;
  unsigned oldOwner_ = 0;
  unsigned oldGroup_ = 0;
};

// FileReplacement with content as the whole of the new file.
void ReplaceFileContent(const std::string& fileName, std::string_view content);

// The operating system's description of an error number, without trailing
// full stops, blanks or line breaks.
std::string SystemErrorText(int error);

// The full path of fileName as the file messages show it.
std::string FullPath(const std::string& fileName);

}  // namespace tolvaro::rosterfile
