#pragma once

// The names, handles, reading and writing calls that the Windows file access
// uses everywhere. Names are UTF-8 inside the program and UTF-16 for the
// system's wide calls.

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

namespace tolvaro::rosterfile {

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
bool ToWide(std::string_view utf8, std::wstring& wide);

std::string ToUtf8(std::wstring_view wide);

// The full path of a name as the system resolves it (the current folder, "."
// and "..", "/" for "\", the trailing dots and blanks that a file name loses);
// false when the name is no UTF-8 or the system cannot make it a path.
bool FullWidePath(const std::string& fileName, std::wstring& full);

// A name in the form the system's calls take: the full path, in the form
// without the length limit of MAX_PATH ("\\?\"), which is taken as it stands.
struct SystemName {
  std::wstring path;
  bool device = false;  // a device's name (CON, NUL, COM1, a pipe): no file
};

bool ToSystemName(const std::string& fileName, SystemName& name);

// Errors that say that nothing stands under a name.
bool IsMissing(DWORD error);

// Writes all of content where the file pointer stands; false with the
// system's last error set when the system refuses.
bool WriteAll(HANDLE file, std::string_view content);

// The whole content of an open file from its start; false when the system
// refuses.
bool ReadAll(HANDLE file, std::string& content);

}  // namespace tolvaro::rosterfile
