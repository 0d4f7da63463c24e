#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rosterfile/file_env.h"

namespace tolvaro::rosterfile {

// Largest piece that ReadFileInPieces gives.
inline constexpr std::size_t kFilePieceSize = std::size_t{64} << 10;

// A piece of a file's content: size bytes at bytes.
struct FilePiece {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;

  std::string_view View() const { return {bytes.get(), size}; }
};

// A file larger than the most that the reader was to take: a lack of memory
// found out before the memory is taken.
class FileTooLarge : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "file too large"; }
};

// A file that changed while it was read, as a program that takes no lock
// changes it: what was read may be part of one content and part of another.
class FileChangedWhileRead : public std::exception {
 public:
  const char* what() const noexcept override { return "file changed while read"; }
};

// The whole content of the regular file fileName in pieces of at most
// kFilePieceSize bytes, none of them empty, or nothing when there is no file
// of that name (Env::NewReadableFile). A reader that goes through the
// pieces in order can let each go once it has passed it, so that the file
// never needs one block of its whole size and the memory of the pieces it
// passed is free for what it builds.
//
// The file is read under a shared lock, so that the project's own writer,
// which takes an exclusive one, never changes it meanwhile; a file that
// another holds is waited for up to kBusyWait, then fails to open. Past
// the size the system reports (none for many files of /proc), the pieces
// grow from small to kFilePieceSize, so that a file of unknown size takes
// few reads and an empty one one small read.
//
// Throws FileError "Cannot open file "%s". %s" when the file exists but
// cannot be opened, Error "Stream read error" when reading it fails,
// FileTooLarge once the file has more than maxSize bytes (before reading
// any of it when its size says so), and FileChangedWhileRead when its size
// or the time of its last write is no longer what it was when it was
// opened (a file that grows is found out as soon as it is read past the
// size it had). A file that another file replaces meanwhile is read whole
// as it was: only its name has gone.
std::optional<std::vector<FilePiece>> ReadFileInPieces(Env& env, const std::string& fileName,
                                                        std::uint64_t maxSize);

}  // namespace tolvaro::rosterfile
