#pragma once

#include <cstddef>
#include <memory>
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

// The whole content of the regular file fileName in pieces of at most
// kFilePieceSize bytes, none of them empty, or nothing when there is no file
// of that name (Env::NewReadableFile). A reader that goes through the
// pieces in order can let each go once it has passed it, so that the file
// never needs one block of its whole size and the memory of the pieces it
// passed is free for what it builds.
// Throws FileError "Cannot open file "%s". %s" when the file exists but
// cannot be opened, and Error "Stream read error" when reading it fails.
std::optional<std::vector<FilePiece>> ReadFileInPieces(Env& env, const std::string& fileName);

}  // namespace tolvaro::rosterfile
