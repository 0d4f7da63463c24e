#pragma once

// The test files of a POSIX system; tests/support/test_files.h says what
// each helper does.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvaro::testing {

// A folder of its own for one test, removed with all it holds.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvaro-rosterfile-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
      if (entry.is_directory(error)) ::chmod(entry.path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> NamesBut(const std::string& name) const {
    std::vector<std::string> names = Names();
    std::erase(names, name);
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("open " + path);
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  if (!written) throw std::runtime_error("write " + path);
}

inline std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("open " + path);
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return bytes;
}

// work running in a forked child process from the start, for faults that
// must not touch this process (a file size limit, dropped privileges) and
// for work that must run beside this process's own; Result() waits for it
// and gives back the text that work returned, or a description of how the
// child ended otherwise.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork");
    if (child_ == 0) {
      ::close(pipeEnds[0]);
      std::string result;
      try {
        result = work();
      } catch (const std::exception& e) {
        result = std::string("unexpected exception: ") + e.what();
      }
      const char* data = result.data();
      std::size_t left = result.size();
      while (left > 0) {
        const ssize_t written = ::write(pipeEnds[1], data, left);
        if (written <= 0) break;
        data += written;
        left -= static_cast<std::size_t>(written);
      }
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    readEnd_ = pipeEnds[0];
  }
  ~ChildProcess() {
    if (readEnd_ >= 0) Result();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  std::string Result() {
    std::string result;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(readEnd_, buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(got));
    ::close(readEnd_);
    readEnd_ = -1;
    int status = 0;
    ::waitpid(child_, &status, 0);
    if (WIFSIGNALED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status));
    return result;
  }

 private:
  pid_t child_ = -1;
  int readEnd_ = -1;
};

inline std::string RunInChild(const std::function<std::string()>& work) { return ChildProcess(work).Result(); }

// Work that runs beside the test: in a child process here.
using Beside = ChildProcess;

// A signal that one side sends and the other waits for, through a pipe that
// a child process shares with the test.
class Signal {
 public:
  Signal() {
    if (::pipe(ends_) != 0) throw std::runtime_error("pipe");
  }
  ~Signal() {
    for (const int end : ends_) ::close(end);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void Send() { [[maybe_unused]] const ssize_t sent = ::write(ends_[1], "!", 1); }
  // Waits a minute at most, so that a test gone astray ends.
  void Wait() {
    pollfd ready{ends_[0], POLLIN, 0};
    if (::poll(&ready, 1, 60000) != 1) return;
    char got = 0;
    [[maybe_unused]] const ssize_t read = ::read(ends_[0], &got, 1);
  }

 private:
  int ends_[2];
};

inline void MakeHardLink(const std::string& existing, const std::string& link) {
  if (::link(existing.c_str(), link.c_str()) != 0) throw std::runtime_error("link " + link);
}

// Turns this (child) process into the unprivileged user nobody, so that
// permission bits bind it; a process that is not root is bound already.
inline bool BecomeUnprivileged() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

}  // namespace tolvaro::testing
