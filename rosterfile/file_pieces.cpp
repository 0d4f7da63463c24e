#include "rosterfile/file_pieces.h"

#include <algorithm>
#include <utility>

#include "roster/error.h"
#include "rosterfile/file_error.h"

namespace tolvaro::rosterfile {

std::optional<std::vector<FilePiece>> ReadFileInPieces(Env& env, const std::string& fileName) {
  constexpr const char* kStreamReadError = "Stream read error";
  std::unique_ptr<ReadableFile> file;
  if (const SystemError error = env.NewReadableFile(fileName, file)) {
    throw FileFailure(env, "Cannot open file \"%s\". %s", fileName, error);
  }
  if (!file) return std::nullopt;
  FileInfo info;
  if (file->Info(info) != 0) throw Error(kStreamReadError);
  std::vector<FilePiece> pieces;
  std::size_t total = 0;
  for (bool atEnd = false; !atEnd;) {
    // A piece one byte longer than what is left meets the end of a file of
    // the expected size without another piece.
    const std::size_t left = info.size > total ? static_cast<std::size_t>(info.size - total) : 0;
    const std::size_t room = std::min(kFilePieceSize, left + 1);
    FilePiece piece{std::make_unique_for_overwrite<char[]>(room), 0};
    while (piece.size < room) {
      std::size_t got = 0;
      if (file->Read(piece.bytes.get() + piece.size, room - piece.size, got) != 0) throw Error(kStreamReadError);
      if (got == 0) {
        atEnd = true;
        break;
      }
      piece.size += got;
    }
    total += piece.size;
    if (piece.size > 0) pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace tolvaro::rosterfile
