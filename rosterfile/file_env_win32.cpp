// The file calls of Windows. Names are UTF-8 inside the program and UTF-16
// for the system's wide calls; the system's reasons come back in the user's
// language, as UTF-8. A file that a save replaces is held open from the
// start of the save until the rename, so that no other program writes it
// meanwhile; the new file is hidden and private until then.

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rosterfile/file_env.h"

namespace tolvaro::rosterfile {
namespace {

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

SystemError LastError() { return static_cast<SystemError>(::GetLastError()); }

SystemError ErrorUnless(bool done) { return done ? 0 : LastError(); }

// ---- names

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
    name.path = LR"(\\?\UNC\)";
    name.path.append(full, 2);
  } else {
    name.path = LR"(\\?\)";
    name.path += full;
  }
  return true;
}

// Errors that say that nothing stands under a name.
bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_BAD_PATHNAME || error == ERROR_DIRECTORY || error == ERROR_INVALID_DRIVE;
}

// The path that a symbolic link (or another reparse point) leads to, in the
// system's form; the name itself when the system cannot tell.
std::wstring FinalPath(const std::wstring& name) {
  const Handle file(::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                  nullptr));
  if (!file.IsOpen()) return name;
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(file.Get(), path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return name;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

// ---- reading and writing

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

SystemError ReadSome(HANDLE file, char* data, std::size_t size, std::size_t& got) {
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  DWORD read = 0;
  if (!::ReadFile(file, data, static_cast<DWORD>(std::min(size, kChunk)), &read, nullptr)) return LastError();
  got = read;
  return 0;
}

SystemError InfoOfHandle(HANDLE file, FileInfo& info) {
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    info = FileInfo{};
    info.kind = FileKind::Other;
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION status{};
  if (!::GetFileInformationByHandle(file, &status)) return LastError();
  info.kind = (status.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::File;
  info.device = status.dwVolumeSerialNumber;
  info.id = (std::uint64_t{status.nFileIndexHigh} << 32) | status.nFileIndexLow;
  info.size = (std::uint64_t{status.nFileSizeHigh} << 32) | status.nFileSizeLow;
  info.modified = static_cast<std::int64_t>((std::uint64_t{status.ftLastWriteTime.dwHighDateTime} << 32) |
                                            status.ftLastWriteTime.dwLowDateTime);
  info.links = status.nNumberOfLinks;
  // A read-only file is read-only even where the system would let this
  // user (an administrator, or anyone under wine) open it for writing.
  info.readOnly = (status.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return 0;
}

// A lock is one byte far beyond any content, so that it binds only those
// who lock too: the content stays readable and writable for the file's
// sharing rules to decide.
SystemError LockHandle(HANDLE file, LockKind kind) {
  constexpr std::uint64_t kLockedByte = (std::uint64_t{1} << 62) - 1;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(kLockedByte);
  at.OffsetHigh = static_cast<DWORD>(kLockedByte >> 32);
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  return ErrorUnless(::LockFileEx(file, flags, 0, 1, 0, &at));
}

// ---- who may use a file

// A security descriptor that the system allocated.
struct LocalMemory {
  void operator()(void* memory) const { ::LocalFree(memory); }
};
using SecurityDescriptor = std::unique_ptr<void, LocalMemory>;

struct Win32Access : FileAccess {
  DWORD attributes = 0;
  SecurityDescriptor security;  // owner, group and DACL; none on a file system without security
};

// The attributes that a new file takes over from the file it replaces. The
// archive bit is set, as the system sets it on every file that changes.
DWORD CarriedAttributes(DWORD old) {
  constexpr DWORD kCarried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  return (old & kCarried) | FILE_ATTRIBUTE_ARCHIVE;
}

// A DACL that gives the user running the program full access, deleting the
// file included, and nobody else any. The user is named by their own SID:
// not every system grants the owner-rights entry what Windows does.
std::wstring PrivateDacl() {
  std::wstring sddl = L"D:P(A;;FA;;;OW)";
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return sddl;
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  LPWSTR sid = nullptr;
  if (size > 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
      ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) {
    sddl = L"D:P(A;;FA;;;";
    sddl += sid;
    sddl += L")";
    ::LocalFree(sid);
  }
  ::CloseHandle(token);
  return sddl;
}

// ---- open files

class Win32ReadableFile : public ReadableFile {
 public:
  explicit Win32ReadableFile(Handle file) : file_(std::move(file)) {}

  SystemError Read(char* data, std::size_t size, std::size_t& got) override {
    return ReadSome(file_.Get(), data, size, got);
  }
  SystemError Info(FileInfo& info) override { return InfoOfHandle(file_.Get(), info); }
  SystemError Lock(LockKind kind) override { return LockHandle(file_.Get(), kind); }

 private:
  Handle file_;
};

class Win32WritableFile : public WritableFile {
 public:
  // folder: where the file stands, ending with its separator.
  Win32WritableFile(Handle file, std::wstring folder) : file_(std::move(file)), folder_(std::move(folder)) {}

  SystemError Read(char* data, std::size_t size, std::size_t& got) override {
    return ReadSome(file_.Get(), data, size, got);
  }
  SystemError Info(FileInfo& info) override { return InfoOfHandle(file_.Get(), info); }
  SystemError Lock(LockKind kind) override { return LockHandle(file_.Get(), kind); }
  SystemError Write(std::string_view bytes) override { return ErrorUnless(WriteAll(file_.Get(), bytes)); }
  SystemError Empty() override {
    return ErrorUnless(::SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) &&
                       ::SetEndOfFile(file_.Get()));
  }
  SystemError Sync() override { return ErrorUnless(::FlushFileBuffers(file_.Get())); }
  SystemError Close() override { return ErrorUnless(file_.Close()); }
  SystemError RoomFor(std::uint64_t largest) override {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file_.Get(), &size)) return LastError();
    const auto current = static_cast<std::uint64_t>(std::max<LONGLONG>(size.QuadPart, 0));
    ULARGE_INTEGER free{};
    if (largest > current && ::GetDiskFreeSpaceExW(folder_.c_str(), &free, nullptr, nullptr) &&
        largest - current > free.QuadPart) {
      return ERROR_DISK_FULL;
    }
    return 0;
  }
  // Windows makes no files without a name.
  SystemError Name(const std::string&) override { return ERROR_NOT_SUPPORTED; }
  SystemError ReadAccess(std::unique_ptr<FileAccess>& access) override;
  SystemError TakeOwnership(const FileAccess& old) override;
  SystemError TakePermissions(const FileAccess* old) override;

 private:
  Handle file_;
  std::wstring folder_;
};

SystemError Win32WritableFile::ReadAccess(std::unique_ptr<FileAccess>& access) {
  auto read = std::make_unique<Win32Access>();
  BY_HANDLE_FILE_INFORMATION status{};
  if (!::GetFileInformationByHandle(file_.Get(), &status)) return LastError();
  read->attributes = status.dwFileAttributes;
  PSID owner = nullptr;
  PSID group = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR security = nullptr;
  const DWORD error =
      ::GetSecurityInfo(file_.Get(), SE_FILE_OBJECT,
                        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        &group, &dacl, nullptr, &security);
  // A file system without security (FAT) has nothing to carry over.
  if (error != ERROR_SUCCESS && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION) {
    return static_cast<SystemError>(error);
  }
  if (error == ERROR_SUCCESS) read->security.reset(security);
  access = std::move(read);
  return 0;
}

// The owner and the group of the old file, where they differ from the new
// file's: only a user who may restore files can give one away.
SystemError Win32WritableFile::TakeOwnership(const FileAccess& old) {
  const Win32Access& previous = static_cast<const Win32Access&>(old);
  if (!previous.security) return 0;
  constexpr SECURITY_INFORMATION kWho = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION;
  PSID owner = nullptr;
  PSID group = nullptr;
  BOOL defaulted = FALSE;
  if (!::GetSecurityDescriptorOwner(previous.security.get(), &owner, &defaulted) ||
      !::GetSecurityDescriptorGroup(previous.security.get(), &group, &defaulted)) {
    return LastError();
  }
  PSID newOwner = nullptr;
  PSID newGroup = nullptr;
  PSECURITY_DESCRIPTOR current = nullptr;
  if (::GetSecurityInfo(file_.Get(), SE_FILE_OBJECT, kWho, &newOwner, &newGroup, nullptr, nullptr, &current) ==
      ERROR_SUCCESS) {
    const SecurityDescriptor owned(current);
    const bool same = owner != nullptr && group != nullptr && newOwner != nullptr && newGroup != nullptr &&
                      ::EqualSid(owner, newOwner) && ::EqualSid(group, newGroup);
    if (same) return 0;
  }
  return static_cast<SystemError>(::SetSecurityInfo(file_.Get(), SE_FILE_OBJECT, kWho, owner, group, nullptr, nullptr));
}

// The DACL of the old file, its inherited entries taken from the folder
// again as the system does for any file that moves; then the attributes,
// which end the new file's hiding.
SystemError Win32WritableFile::TakePermissions(const FileAccess* old) {
  const Win32Access* previous = static_cast<const Win32Access*>(old);
  if (previous != nullptr && previous->security) {
    PACL dacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!::GetSecurityDescriptorDacl(previous->security.get(), &present, &dacl, &defaulted) ||
        !::GetSecurityDescriptorControl(previous->security.get(), &control, &revision)) {
      return LastError();
    }
    const SECURITY_INFORMATION inheritance =
        (control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
    if (present) {
      const DWORD error = ::SetSecurityInfo(file_.Get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | inheritance,
                                            nullptr, nullptr, dacl, nullptr);
      if (error != ERROR_SUCCESS) return static_cast<SystemError>(error);
    }
  }
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = CarriedAttributes(previous != nullptr ? previous->attributes : 0);
  return ErrorUnless(::SetFileInformationByHandle(file_.Get(), FileBasicInfo, &basic, sizeof basic));
}

// ---- the system

class Win32Env : public Env {
 public:
  SystemError NewReadableFile(const std::string& name, std::unique_ptr<ReadableFile>& file) override;
  SystemError ResolveSavePath(const std::string& name, SavePath& path) override;
  SystemError OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) override;
  bool FolderLetsReplace(const std::string&) override { return true; }
  SystemError CreateUnnamedFile(const std::string&, bool, std::unique_ptr<WritableFile>&) override {
    return ERROR_NOT_SUPPORTED;
  }
  SystemError CreateNamedFile(const std::string& name, bool privateFile,
                              std::unique_ptr<WritableFile>& file) override;
  SystemError NameInfo(const std::string& name, FileInfo& info) override;
  SystemError ReplaceFile(const std::string& from, const std::string& to, WritableFile* heldTarget) override {
    std::wstring wideFrom;
    std::wstring wideTo;
    if (!ToWide(from, wideFrom) || !ToWide(to, wideTo)) return ERROR_INVALID_NAME;
    // A file held open without sharing its deletion cannot be replaced.
    if (heldTarget != nullptr) heldTarget->Close();
    // Between that close and the rename, another save may have opened the
    // file in place: the rename waits for it as a save waits for a held
    // file.
    const auto deadline = std::chrono::steady_clock::now() + kBusyWait;
    for (;;) {
      if (::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
      const DWORD error = ::GetLastError();
      if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
          std::chrono::steady_clock::now() >= deadline) {
        return static_cast<SystemError>(error);
      }
      ::Sleep(10);
    }
  }
  void RemoveFile(const std::string& name) override {
    std::wstring wide;
    if (ToWide(name, wide)) ::DeleteFileW(wide.c_str());
  }
  SystemError RemoveUnheldFile(const std::string& name) override {
    std::wstring wide;
    if (!ToWide(name, wide)) return ERROR_INVALID_NAME;
    // Opened without sharing anything, which fails while another holds it
    // open, and deleted as it is closed.
    Handle opened(::CreateFileW(wide.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return opened.IsOpen() ? 0 : LastError();
  }
  SystemError SyncFolder(const std::string&) override { return 0; }
  std::vector<std::string> FolderNames(const std::string& folder) override;
  std::uint64_t AvailableMemory() override {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return std::numeric_limits<std::uint64_t>::max();
    return std::min<std::uint64_t>(status.ullAvailPageFile, status.ullAvailVirtual);
  }

  bool IsNameTaken(SystemError error) const override {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
  }
  bool FolderRefuses(SystemError error) const override { return error == ERROR_ACCESS_DENIED; }
  bool IsBusy(SystemError error) const override {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
  }
  SystemError ReadOnlyError() const override { return ERROR_ACCESS_DENIED; }
  SystemError BusyError() const override { return ERROR_SHARING_VIOLATION; }
  SystemError OutOfMemoryError() const override { return ERROR_NOT_ENOUGH_MEMORY; }
  std::string ErrorText(SystemError error) const override;
  std::string FullPath(const std::string& name) const override {
    std::wstring full;
    if (!FullWidePath(name, full)) return name;
    return ToUtf8(full);
  }
};

SystemError Win32Env::NewReadableFile(const std::string& name, std::unique_ptr<ReadableFile>& file) {
  // A device (CON, NUL, a pipe) is no file and is never opened: opening one
  // may wait or take what another program waits for.
  SystemName systemName;
  if (!ToSystemName(name, systemName) || systemName.device) return 0;
  // Other programs may go on reading the file, but not write it meanwhile.
  Handle opened(::CreateFileW(systemName.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!opened.IsOpen()) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error)) return 0;
    // A folder refuses to be opened as a file; it is still no file.
    const DWORD attributes = ::GetFileAttributesW(systemName.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
    return static_cast<SystemError>(error);
  }
  if (::GetFileType(opened.Get()) != FILE_TYPE_DISK) return 0;
  file = std::make_unique<Win32ReadableFile>(std::move(opened));
  return 0;
}

SystemError Win32Env::ResolveSavePath(const std::string& name, SavePath& path) {
  SystemName systemName;
  if (!ToSystemName(name, systemName) || systemName.device) return ERROR_INVALID_NAME;
  std::wstring wide = std::move(systemName.path);
  // A symbolic link is followed: the file it names is replaced.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    wide = FinalPath(wide);
  }
  const std::size_t slash = wide.find_last_of(L'\\');
  path.path = ToUtf8(wide);
  path.folder = ToUtf8(wide.substr(0, slash + 1));
  path.leaf = ToUtf8(wide.substr(slash + 1));
  return 0;
}

SystemError Win32Env::OpenForSave(const std::string& path, std::unique_ptr<WritableFile>& file) {
  std::wstring wide;
  if (!ToWide(path, wide)) return ERROR_INVALID_NAME;
  // Opened for writing, which tells whether this user may change it and
  // whether another program holds it.
  Handle opened(::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!opened.IsOpen()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<SystemError>(error);
  }
  FileInfo info;
  if (const SystemError error = InfoOfHandle(opened.Get(), info)) return error;
  if (info.kind == FileKind::Other) return ERROR_INVALID_NAME;
  if (info.kind == FileKind::Folder) return ERROR_ACCESS_DENIED;
  file = std::make_unique<Win32WritableFile>(std::move(opened), wide.substr(0, wide.find_last_of(L'\\') + 1));
  return 0;
}

SystemError Win32Env::NameInfo(const std::string& name, FileInfo& info) {
  std::wstring wide;
  if (!ToWide(name, wide)) return ERROR_INVALID_NAME;
  const Handle opened(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!opened.IsOpen()) {
    const DWORD error = ::GetLastError();
    if (!IsMissing(error)) return static_cast<SystemError>(error);
    info = FileInfo{};
    return 0;
  }
  return InfoOfHandle(opened.Get(), info);
}

SystemError Win32Env::CreateNamedFile(const std::string& name, bool privateFile,
                                      std::unique_ptr<WritableFile>& file) {
  std::wstring wide;
  if (!ToWide(name, wide)) return ERROR_INVALID_NAME;
  // A private file: full access for its owner, nothing inherited.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
  if (privateFile &&
      ::ConvertStringSecurityDescriptorToSecurityDescriptorW(PrivateDacl().c_str(), SDDL_REVISION_1, &descriptor,
                                                             nullptr)) {
    security.lpSecurityDescriptor = descriptor;
  }
  const SecurityDescriptor owned(descriptor);
  // Others may not open it, but it may be renamed while it is open: it
  // stays open, and so held against a clean-up of stale temporaries, until
  // it has taken the target's place.
  Handle created(::CreateFileW(wide.c_str(), GENERIC_WRITE | READ_CONTROL | WRITE_DAC | WRITE_OWNER, FILE_SHARE_DELETE,
                               &security, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
  if (!created.IsOpen()) return LastError();
  file = std::make_unique<Win32WritableFile>(std::move(created), wide.substr(0, wide.find_last_of(L'\\') + 1));
  return 0;
}

std::vector<std::string> Win32Env::FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::wstring wide;
  if (!ToWide(folder, wide)) return names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((wide + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(ToUtf8(found.cFileName));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

std::string Win32Env::ErrorText(SystemError error) const {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
      static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = WithoutClosingStops(length > 0 ? ToUtf8(std::wstring_view(buffer, length)) : std::string());
  if (buffer != nullptr) ::LocalFree(buffer);
  if (text.empty()) text = "Unknown error " + std::to_string(static_cast<DWORD>(error));
  return text;
}

}  // namespace

Env& SystemEnv() {
  static Win32Env env;
  return env;
}

}  // namespace tolvaro::rosterfile
