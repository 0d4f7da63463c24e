#pragma once

// The test files of Windows; tests/support/test_files.h says what each helper
// does.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tolvaro::testing {

inline std::wstring WideName(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) throw std::runtime_error("not a UTF-8 name");
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
  return wide;
}

inline std::string Utf8Name(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

class TempFolder {
 public:
  TempFolder() {
    std::mt19937_64 random(std::random_device{}() ^ ::GetCurrentProcessId());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
      wchar_t suffix[17];
      ::swprintf(suffix, 17, L"%016llx", static_cast<unsigned long long>(random()));
      path_ = base / (std::wstring(L"tolvaro-rosterfile-") + suffix);
      if (::CreateDirectoryW(path_.c_str(), nullptr)) return;
      if (::GetLastError() != ERROR_ALREADY_EXISTS || attempt == 100) throw std::runtime_error("CreateDirectoryW");
    }
  }
  ~TempFolder() { Remove(LR"(\\?\)" + path_.wstring()); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return Utf8Name((path_ / WideName(name)).wstring()); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(Utf8Name(entry.path().filename().wstring()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> NamesBut(const std::string& name) const {
    std::vector<std::string> names = Names();
    std::erase(names, name);
    return names;
  }

 private:
  // Removes a folder with all it holds, through names in the form without
  // the old length limit. Read-only, hidden and system entries refuse to go:
  // their attributes go first.
  static void Remove(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
            (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          ::RemoveDirectoryW(path.c_str());  // a link to a folder: the link alone
        } else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          Remove(path);
        } else {
          ::DeleteFileW(path.c_str());
        }
      } while (::FindNextFileW(search, &entry));
      ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
  }

  std::filesystem::path path_;
};

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  // An existing file is emptied whatever its attributes, which a file
  // created afresh would have to match.
  const HANDLE file = ::CreateFileW(WideName(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("open " + path);
  DWORD written = 0;
  const bool complete = ::SetEndOfFile(file) &&
                        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
  ::CloseHandle(file);
  if (!complete) throw std::runtime_error("write " + path);
}

// Work that runs beside the test: in a thread here, since the sharing of
// open files and their locks hold between handles, whatever process owns
// them. Result() waits for it and gives back the text that work returned.
class Beside {
 public:
  explicit Beside(const std::function<std::string()>& work) : thread_([this, work] { result_ = work(); }) {}
  ~Beside() {
    if (thread_.joinable()) thread_.join();
  }
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;

  std::string Result() {
    thread_.join();
    return result_;
  }

 private:
  std::string result_;
  std::thread thread_;
};

// A signal that one side sends (once, however often) and the other waits
// for.
class Signal {
 public:
  void Send() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!std::exchange(sent_, true)) promise_.set_value();
  }
  // Waits a minute at most, so that a test gone astray ends.
  void Wait() { future_.wait_for(std::chrono::minutes(1)); }

 private:
  std::mutex mutex_;
  bool sent_ = false;
  std::promise<void> promise_;
  std::shared_future<void> future_ = promise_.get_future().share();
};

inline void MakeHardLink(const std::string& existing, const std::string& link) {
  if (!::CreateHardLinkW(WideName(link).c_str(), WideName(existing).c_str(), nullptr)) {
    throw std::runtime_error("link " + link);
  }
}

inline std::string ReadFileBytes(const std::string& path) {
  const HANDLE file = ::CreateFileW(WideName(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("open " + path);
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  ::CloseHandle(file);
  return bytes;
}

}  // namespace tolvaro::testing
