// The calls of Windows that a save is built on. The file in place is held
// open from the start of a save until the rename, so that no other program
// writes it meanwhile; the new file is hidden and private until then.

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rosterfile/file_system.h"
#include "rosterfile/win32_io.h"

namespace tolvaro::rosterfile {
namespace {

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


SystemError LastError() { return static_cast<SystemError>(::GetLastError()); }

class Win32File : public SystemFile {
 public:
  explicit Win32File(Handle file) : file_(std::move(file)) {}

  SystemError Write(std::string_view bytes) override { return WriteAll(file_.Get(), bytes) ? 0 : LastError(); }
  SystemError ReadAll(std::string& content) override {
    return rosterfile::ReadAll(file_.Get(), content) ? 0 : LastError();
  }
  SystemError Empty() override {
    return ::SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) && ::SetEndOfFile(file_.Get())
               ? 0
               : LastError();
  }
  SystemError Flush() override { return ::FlushFileBuffers(file_.Get()) ? 0 : LastError(); }
  SystemError Close() override { return file_.Close() ? 0 : LastError(); }
  // Windows makes no files without a name.
  SystemError Name(const std::string&) override { return ERROR_NOT_SUPPORTED; }
  std::intptr_t Native() const override { return reinterpret_cast<std::intptr_t>(file_.Get()); }

 private:
  Handle file_;
};

HANDLE NativeOf(const SystemFile& file) { return reinterpret_cast<HANDLE>(file.Native()); }

// A security descriptor that the system allocated.
struct LocalMemory {
  void operator()(void* memory) const { ::LocalFree(memory); }
};
using SecurityDescriptor = std::unique_ptr<void, LocalMemory>;

class Win32FileSystem : public FileSystem {
 public:
  SystemError Examine(const std::string& fileName, SaveTarget& target) override;
  SystemError ErrorOf(Refusal refusal) const override {
    return refusal == Refusal::NoFile ? ERROR_INVALID_NAME : ERROR_ACCESS_DENIED;
  }
  bool IsNameTaken(SystemError error) const override {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
  }
  bool FolderRefuses(SystemError error) const override { return error == ERROR_ACCESS_DENIED; }

  SystemError OpenForRewrite(std::unique_ptr<SystemFile>& file) override {
    if (!held_.IsOpen()) return ERROR_INVALID_HANDLE;
    file = std::make_unique<Win32File>(std::move(held_));
    return 0;
  }
  SystemError RoomFor(std::uint64_t largest, std::uint64_t current) override {
    ULARGE_INTEGER free{};
    if (largest > current && ::GetDiskFreeSpaceExW(folder_.c_str(), &free, nullptr, nullptr) &&
        largest - current > free.QuadPart) {
      return ERROR_DISK_FULL;
    }
    return 0;
  }

  SystemError CreateUnnamed(bool, std::unique_ptr<SystemFile>&) override { return ERROR_NOT_SUPPORTED; }
  SystemError CreateNamed(const std::string& name, bool privateFile, std::unique_ptr<SystemFile>& file) override;
  SystemError CarryAccess(SystemFile& newFile) override;
  SystemError OpenAccess(SystemFile& newFile) override;

  void Release() override { held_.Close(); }
  SystemError RenameOver(const std::string& from, const std::string& to) override {
    std::wstring wideFrom;
    std::wstring wideTo;
    if (!ToWide(from, wideFrom) || !ToWide(to, wideTo)) return ERROR_INVALID_NAME;
    return ::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastError();
  }
  SystemError SyncFolder() override { return 0; }
  void Remove(const std::string& name) override {
    std::wstring wide;
    if (ToWide(name, wide)) ::DeleteFileW(wide.c_str());
  }
  std::vector<std::string> FolderNames() override;

 private:
  Handle held_;          // the file in place, until Release
  std::wstring folder_;  // the target's folder, ending with its separator
  DWORD attributes_ = 0;
  SecurityDescriptor security_;  // the file in place's owner, group and DACL
};

SystemError Win32FileSystem::Examine(const std::string& fileName, SaveTarget& target) {
  SystemName name;
  if (!ToSystemName(fileName, name) || name.device) return ERROR_INVALID_NAME;
  std::wstring path = std::move(name.path);

  // The file in place is opened for writing, which tells whether this user
  // may change it and whether another program holds it. A symbolic link is
  // followed: the file it names is replaced.
  held_ = Handle(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (held_.IsOpen()) {
    BY_HANDLE_FILE_INFORMATION old{};
    if (::GetFileType(held_.Get()) != FILE_TYPE_DISK) {
      target.kind = FileKind::Other;
    } else if (!::GetFileInformationByHandle(held_.Get(), &old)) {
      return LastError();
    } else {
      target.kind = (old.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::File;
      // A read-only file is read-only even where the system would let this
      // user (an administrator, or anyone under wine) open it for writing.
      target.readOnly = (old.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
      target.links = old.nNumberOfLinks;
      target.size = (std::uint64_t{old.nFileSizeHigh} << 32) | old.nFileSizeLow;
      attributes_ = old.dwFileAttributes;
      const DWORD nameAttributes = ::GetFileAttributesW(path.c_str());
      if (nameAttributes != INVALID_FILE_ATTRIBUTES && (nameAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        path = FinalPath(held_.Get(), path);
      }
    }
  } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
    return static_cast<SystemError>(error);
  }
  const std::size_t slash = path.find_last_of(L'\\');
  folder_ = path.substr(0, slash + 1);
  target.path = ToUtf8(path);
  target.folder = ToUtf8(folder_);
  target.leaf = ToUtf8(path.substr(slash + 1));
  return 0;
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

SystemError Win32FileSystem::CreateNamed(const std::string& name, bool privateFile,
                                         std::unique_ptr<SystemFile>& file) {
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
  Handle created(::CreateFileW(wide.c_str(), GENERIC_WRITE | READ_CONTROL | WRITE_DAC | WRITE_OWNER, 0, &security,
                               CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
  if (!created.IsOpen()) return LastError();
  file = std::make_unique<Win32File>(std::move(created));
  return 0;
}

// The owner and the group of the file in place, where they differ from the
// new file's: only a user who may restore files can give one away.
SystemError Win32FileSystem::CarryAccess(SystemFile& newFile) {
  constexpr SECURITY_INFORMATION kWho = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION;
  PSID owner = nullptr;
  PSID group = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR old = nullptr;
  const DWORD error = ::GetSecurityInfo(held_.Get(), SE_FILE_OBJECT, kWho | DACL_SECURITY_INFORMATION, &owner, &group,
                                        &dacl, nullptr, &old);
  // A file system without security (FAT) has nothing to carry over.
  if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return 0;
  if (error != ERROR_SUCCESS) return static_cast<SystemError>(error);
  security_.reset(old);

  PSID newOwner = nullptr;
  PSID newGroup = nullptr;
  PSECURITY_DESCRIPTOR current = nullptr;
  if (::GetSecurityInfo(NativeOf(newFile), SE_FILE_OBJECT, kWho, &newOwner, &newGroup, nullptr, nullptr, &current) ==
      ERROR_SUCCESS) {
    const SecurityDescriptor owned(current);
    const bool same = owner != nullptr && group != nullptr && newOwner != nullptr && newGroup != nullptr &&
                      ::EqualSid(owner, newOwner) && ::EqualSid(group, newGroup);
    if (same) return 0;
  }
  return static_cast<SystemError>(
      ::SetSecurityInfo(NativeOf(newFile), SE_FILE_OBJECT, kWho, owner, group, nullptr, nullptr));
}

// The DACL of the file in place, its inherited entries taken from the folder
// again as the system does for any file that moves; then the attributes,
// which end the new file's hiding.
SystemError Win32FileSystem::OpenAccess(SystemFile& newFile) {
  if (security_) {
    PACL dacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!::GetSecurityDescriptorDacl(security_.get(), &present, &dacl, &defaulted) ||
        !::GetSecurityDescriptorControl(security_.get(), &control, &revision)) {
      return LastError();
    }
    const SECURITY_INFORMATION inheritance =
        (control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
    if (present) {
      const DWORD error = ::SetSecurityInfo(NativeOf(newFile), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | inheritance,
                                            nullptr, nullptr, dacl, nullptr);
      if (error != ERROR_SUCCESS) return static_cast<SystemError>(error);
    }
  }
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = CarriedAttributes(attributes_);
  return ::SetFileInformationByHandle(NativeOf(newFile), FileBasicInfo, &basic, sizeof basic) ? 0 : LastError();
}

std::vector<std::string> Win32FileSystem::FolderNames() {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((folder_ + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(ToUtf8(found.cFileName));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

}  // namespace

std::unique_ptr<FileSystem> SystemFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace tolvaro::rosterfile
