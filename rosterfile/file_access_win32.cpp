// Reading the roster files on Windows, and the system's texts: its reasons
// come back in the user's language, as UTF-8.

#include "rosterfile/file_access.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "roster/error.h"
#include "rosterfile/file_error.h"
#include "rosterfile/system_reason.h"
#include "rosterfile/win32_io.h"

namespace tolvaro::rosterfile {
namespace {

constexpr const char* kStreamReadError = "Stream read error";

[[noreturn]] void FailOpen(const std::string& fileName, DWORD error) {
  throw FileError("Cannot open file \"%s\". %s", FullPath(fileName), static_cast<int>(error));
}

}  // namespace

std::string SystemErrorText(int error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
      static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = WithoutClosingStops(length > 0 ? ToUtf8(std::wstring_view(buffer, length)) : std::string());
  if (buffer != nullptr) ::LocalFree(buffer);
  if (text.empty()) text = "Unknown error " + std::to_string(static_cast<DWORD>(error));
  return text;
}

std::string FullPath(const std::string& fileName) {
  std::wstring full;
  if (!FullWidePath(fileName, full)) return fileName;
  return ToUtf8(full);
}

int OutOfMemoryError() { return ERROR_NOT_ENOUGH_MEMORY; }

// Opens fileName to be read; no handle where it is missing, a folder or a
// device, which are no files to read.
std::optional<Handle> OpenForReading(const std::string& fileName) {
  // A device (CON, NUL, a pipe) is no file and is never opened: opening one
  // may wait or take what another program waits for.
  SystemName name;
  if (!ToSystemName(fileName, name) || name.device) return std::nullopt;
  // Other programs may go on reading the file, but not write it meanwhile.
  Handle file(::CreateFileW(name.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsOpen()) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error)) return std::nullopt;
    // A folder refuses to be opened as a file; it is still no file.
    const DWORD attributes = ::GetFileAttributesW(name.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    FailOpen(fileName, error);
  }
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) return std::nullopt;
  return file;
}

std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::optional<Handle> file = OpenForReading(fileName);
  if (!file) return std::nullopt;
  std::string content;
  if (!ReadAll(file->Get(), content)) throw Error(kStreamReadError);
  return content;
}

std::optional<std::vector<FilePiece>> ReadWholeFileInPieces(const std::string& fileName) {
  std::optional<Handle> file = OpenForReading(fileName);
  if (!file) return std::nullopt;
  std::vector<FilePiece> pieces;
  for (bool atEnd = false; !atEnd;) {
    FilePiece piece{std::make_unique_for_overwrite<char[]>(kFilePieceSize), 0};
    while (piece.size < kFilePieceSize) {
      DWORD got = 0;
      if (!::ReadFile(file->Get(), piece.bytes.get() + piece.size, static_cast<DWORD>(kFilePieceSize - piece.size),
                      &got, nullptr)) {
        throw Error(kStreamReadError);
      }
      if (got == 0) {
        atEnd = true;
        break;
      }
      piece.size += got;
    }
    if (piece.size > 0) pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace tolvaro::rosterfile
