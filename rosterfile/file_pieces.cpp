#include "rosterfile/file_pieces.h"

#include <algorithm>
#include <utility>

#include "roster/error.h"
#include "rosterfile/file_error.h"

namespace tolvaro::rosterfile {
namespace {

constexpr const char* kStreamReadError = "Stream read error";

// The first piece past the size that the system reports.
constexpr std::size_t kFirstUnforeseenPiece = std::size_t{4} << 10;

bool SameState(const FileInfo& before, const FileInfo& now) {
  return before.size == now.size && before.modified == now.modified;
}

// The file name, opened and held by a shared lock.
std::unique_ptr<ReadableFile> OpenShared(Env& env, const std::string& fileName) {
  std::unique_ptr<ReadableFile> file;
  const SystemError error = RetryWhileBusy(env, [&] {
    file.reset();
    if (const SystemError opened = env.NewReadableFile(fileName, file)) return opened;
    if (!file) return SystemError{0};
    // A file system without locks leaves the file unlocked: the check of
    // its state at the end still finds a writer out.
    const SystemError locked = file->Lock(LockKind::Shared);
    return env.IsBusy(locked) ? locked : SystemError{0};
  });
  if (error != 0) throw FileFailure(env, "Cannot open file \"%s\". %s", fileName, error);
  return file;
}

}  // namespace

std::optional<std::vector<FilePiece>> ReadFileInPieces(Env& env, const std::string& fileName,
                                                        std::uint64_t maxSize) {
  const std::unique_ptr<ReadableFile> file = OpenShared(env, fileName);
  if (!file) return std::nullopt;
  FileInfo before;
  if (file->Info(before) != 0) throw Error(kStreamReadError);
  if (before.size > maxSize) throw FileTooLarge();
  // Whether the file is as it was when it was opened.
  auto unchanged = [&] {
    FileInfo now;
    if (file->Info(now) != 0) throw Error(kStreamReadError);
    return SameState(before, now);
  };
  std::vector<FilePiece> pieces;
  std::uint64_t total = 0;
  std::size_t unforeseen = kFirstUnforeseenPiece;
  for (bool atEnd = false; !atEnd;) {
    // A piece one byte longer than what is left meets the end of a file of
    // the expected size without another piece.
    std::size_t room = kFilePieceSize;
    if (total < before.size) {
      room = static_cast<std::size_t>(std::min<std::uint64_t>(kFilePieceSize, before.size - total + 1));
    } else {
      // Past the reported size: a file that has grown, or one whose system
      // reports no size.
      if (total > before.size && !unchanged()) throw FileChangedWhileRead();
      room = unforeseen;
      unforeseen = std::min(kFilePieceSize, unforeseen * 2);
    }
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
    if (total > maxSize) throw FileTooLarge();
    if (piece.size > 0) pieces.push_back(std::move(piece));
  }
  if (!unchanged()) throw FileChangedWhileRead();
  return pieces;
}

}  // namespace tolvaro::rosterfile
