// The file access of the roster files on Windows. Names are UTF-8 inside the
// program and UTF-16 for the system's wide calls; the system's reasons come
// back in the user's language, as UTF-8 too.

#include "rosterfile/file_access.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

#include "roster/error.h"
#include "rosterfile/file_error.h"
#include "rosterfile/system_reason.h"

namespace tolvaro::rosterfile {
namespace {

constexpr const char* kStreamWriteError = "Stream write error";
constexpr const char* kStreamReadError = "Stream read error";

[[noreturn]] void FailCreate(const std::string& fileName, DWORD error) {
  throw FileError("Cannot create file \"%s\". %s", FullPath(fileName), static_cast<int>(error));
}

[[noreturn]] void FailOpen(const std::string& fileName, DWORD error) {
  throw FileError("Cannot open file \"%s\". %s", FullPath(fileName), static_cast<int>(error));
}

// Owns a handle of the system; Close() reports the failure of the close
// itself.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (IsOpen()) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (IsOpen()) ::CloseHandle(handle_);
    handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    return *this;
  }

  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  bool Close() {
    if (!IsOpen()) return true;
    return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The UTF-16 form of a UTF-8 text; false when the text is no UTF-8.
bool ToWide(std::string_view utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) == length;
}

std::string ToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// The full path of a name as the system resolves it (the current folder, "."
// and "..", "/" for "\", the trailing dots and blanks that a file name loses);
// false when the name is no UTF-8 or the system cannot make it a path.
bool FullWidePath(const std::string& fileName, std::wstring& full) {
  std::wstring wide;
  if (!ToWide(fileName, wide) || wide.empty()) return false;
  DWORD size = MAX_PATH;
  for (;;) {
    full.resize(size);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0) return false;
    if (length < size) {
      full.resize(length);
      return true;
    }
    size = length;
  }
}

// A name in the form the system's calls take: the full path, in the form
// without the length limit of MAX_PATH ("\\?\"), which is taken as it stands.
struct SystemName {
  std::wstring path;
  bool device = false;  // a device's name (CON, NUL, COM1, a pipe): no file
};

bool ToSystemName(const std::string& fileName, SystemName& name) {
  std::wstring full;
  if (!FullWidePath(fileName, full)) return false;
  name.device = full.starts_with(LR"(\\.\)");
  if (name.device || full.starts_with(LR"(\\?\)")) {
    name.path = std::move(full);
  } else if (full.starts_with(LR"(\\)")) {
    name.path = LR"(\\?\UNC\)" + full.substr(2);
  } else {
    name.path = LR"(\\?\)" + full;
  }
  return true;
}

// Errors that say that nothing stands under a name.
bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_BAD_PATHNAME || error == ERROR_DIRECTORY || error == ERROR_INVALID_DRIVE;
}

// Writes all of content where the file pointer stands; false with the
// system's last error set when the system refuses.
bool WriteAll(HANDLE file, std::string_view content) {
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  while (!content.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min(content.size(), kChunk));
    if (!::WriteFile(file, content.data(), size, &written, nullptr)) return false;
    if (written == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    content.remove_prefix(written);
  }
  return true;
}

// The whole content of an open file from its start; false when the system
// refuses.
bool ReadAll(HANDLE file, std::string& content) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size) || !::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return false;
  content.assign(static_cast<std::size_t>(std::max<LONGLONG>(size.QuadPart, 0)) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == content.size()) content.resize(content.size() * 2);
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    const DWORD wanted = static_cast<DWORD>(std::min(content.size() - length, kChunk));
    DWORD got = 0;
    if (!::ReadFile(file, content.data() + length, wanted, &got, nullptr)) return false;
    if (got == 0) break;
    length += got;
  }
  content.resize(length);
  return true;
}

// Rewrites an open file from its start with content and flushes it to the
// disk; false with the system's last error set when the system refuses.
bool Rewrite(HANDLE file, std::string_view content) {
  return ::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) && ::SetEndOfFile(file) &&
         WriteAll(file, content) && ::FlushFileBuffers(file);
}

// The path that a symbolic link (or another reparse point) leads to, in the
// system's form; the name itself when the system cannot tell.
std::wstring FinalPath(HANDLE file, const std::wstring& name) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return name;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

// The attributes that a new file takes over from the file it replaces. The
// archive bit is set, as the system sets it on every file that changes.
DWORD CarriedAttributes(DWORD old) {
  constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  return (old & kCarried) | FILE_ATTRIBUTE_ARCHIVE;
}

}  // namespace

// A replacement goes one of two ways. Normally the new content is written to
// a hidden new file beside the target, flushed, and renamed over the target
// in one step. Where a rename would lose something (a file with more than
// one name) or the folder takes no new file while the file itself may be
// written, the file is rewritten in place instead at Commit, its old content
// kept in memory to be written back if the rewrite fails.
struct FileReplacement::Impl {
  Impl(const std::string& fileName, NewFileKind newFile);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  void CommitInPlace();
  void CreateNewFile();

  std::string fileName_;    // as given, for messages
  std::wstring target_;     // the file that is replaced, in the system's form
  std::wstring temporary_;  // the new file's name until the rename
  Handle newFile_;
  Handle oldFile_;  // the file in place, held against other writers until the rename
  DWORD newAttributes_ = FILE_ATTRIBUTE_ARCHIVE;
  bool inPlace_ = false;
  bool failed_ = false;
  std::string oldContent_;  // in place: what the file held
  std::string newContent_;  // in place: what it is to hold
};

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

FileReplacement::Impl::Impl(const std::string& fileName, NewFileKind) : fileName_(fileName) {
  // Windows makes no files without a name: both kinds of new file are named.
  SystemName name;
  if (!ToSystemName(fileName, name)) FailCreate(fileName_, ERROR_INVALID_NAME);
  if (name.device) FailCreate(fileName_, ERROR_INVALID_NAME);
  target_ = std::move(name.path);

  // The file in place is opened for writing, which tells whether this user
  // may change it and whether another program holds it; it stays open until
  // the rename so that no other program writes it meanwhile. A symbolic link
  // is followed: the file it names is replaced.
  oldFile_ = Handle(::CreateFileW(target_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION old{};
  if (oldFile_.IsOpen()) {
    if (::GetFileType(oldFile_.Get()) != FILE_TYPE_DISK) FailCreate(fileName_, ERROR_INVALID_NAME);
    if (!::GetFileInformationByHandle(oldFile_.Get(), &old)) FailCreate(fileName_, ::GetLastError());
    // A read-only file is never replaced, even where the system would let
    // this user (an administrator, or anyone under wine) open it for writing.
    if ((old.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
      FailCreate(fileName_, ERROR_ACCESS_DENIED);
    }
    const DWORD nameAttributes = ::GetFileAttributesW(target_.c_str());
    if (nameAttributes != INVALID_FILE_ATTRIBUTES && (nameAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      target_ = FinalPath(oldFile_.Get(), target_);
    }
    newAttributes_ = CarriedAttributes(old.dwFileAttributes);
    // A rename would give the new content to this name alone and leave the
    // old content under the file's other names.
    inPlace_ = old.nNumberOfLinks > 1;
  } else {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) FailCreate(fileName_, error);
  }

  if (!inPlace_) CreateNewFile();
  if (inPlace_ && !ReadAll(oldFile_.Get(), oldContent_)) FailCreate(fileName_, ::GetLastError());
}

// Creates the hidden new file beside the target, under the first free name;
// where the folder takes no new file but the file in place may be written,
// chooses the rewrite in place instead.
void FileReplacement::Impl::CreateNewFile() {
  const std::size_t slash = target_.find_last_of(L'\\');
  const std::wstring folder = target_.substr(0, slash + 1);
  // Short enough for the file system even when the target's own name is
  // near the limit.
  const std::wstring leaf = target_.substr(slash + 1, 200);
  std::mt19937_64 random(std::random_device{}() ^ ::GetCurrentProcessId());
  for (int attempt = 0;; ++attempt) {
    std::wstring name = folder + L"." + leaf + L".";
    constexpr const wchar_t* kDigits = L"0123456789abcdef";
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4) name += kDigits[bits & 15];
    name += L".tmp";
    newFile_ =
        Handle(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (newFile_.IsOpen()) {
      temporary_ = std::move(name);
      return;
    }
    const DWORD error = ::GetLastError();
    if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 100) continue;
    if (error == ERROR_ACCESS_DENIED && oldFile_.IsOpen()) {
      inPlace_ = true;
      return;
    }
    FailCreate(fileName_, error);
  }
}

FileReplacement::Impl::~Impl() {
  newFile_.Close();
  if (!temporary_.empty()) ::DeleteFileW(temporary_.c_str());
}

void FileReplacement::Impl::Write(std::string_view bytes) {
  if (failed_) throw Error(kStreamWriteError);
  if (inPlace_) {
    newContent_ += bytes;
    return;
  }
  if (!WriteAll(newFile_.Get(), bytes)) {
    failed_ = true;
    throw Error(kStreamWriteError);
  }
}

void FileReplacement::Impl::Commit() {
  if (failed_) throw Error(kStreamWriteError);
  failed_ = true;  // a second Commit, or one after a failure, writes nothing
  if (inPlace_) {
    CommitInPlace();
    return;
  }
  if (!::FlushFileBuffers(newFile_.Get())) throw Error(kStreamWriteError);
  // The new file takes the old one's place, so it takes its attributes too;
  // it stays hidden until just before the rename, so that a death during the
  // flush leaves nothing in sight.
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = newAttributes_;
  if (!::SetFileInformationByHandle(newFile_.Get(), FileBasicInfo, &basic, sizeof basic)) {
    FailCreate(fileName_, ::GetLastError());
  }
  if (!newFile_.Close()) throw Error(kStreamWriteError);
  oldFile_.Close();
  if (!::MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    FailCreate(fileName_, ::GetLastError());
  }
  temporary_.clear();
}

// Rewrites the file through the handle held since the start, and writes the
// old content back if that fails anywhere.
void FileReplacement::Impl::CommitInPlace() {
  if (Rewrite(oldFile_.Get(), newContent_)) {
    if (!oldFile_.Close()) throw Error(kStreamWriteError);
    return;
  }
  Rewrite(oldFile_.Get(), oldContent_);
  throw Error(kStreamWriteError);
}

FileReplacement::FileReplacement(const std::string& fileName, NewFileKind newFile)
    : impl_(std::make_unique<Impl>(fileName, newFile)) {}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Write(std::string_view bytes) { impl_->Write(bytes); }

void FileReplacement::Commit() { impl_->Commit(); }

}  // namespace tolvaro::rosterfile
