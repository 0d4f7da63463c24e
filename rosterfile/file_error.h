#pragma once

#include <string>

#include "roster/error.h"

namespace tolvaro {

// A roster file that cannot be created or opened. what() is the message as
// every other failure gives it: the format with its two "%s" filled in by the
// full path and the system's reason. The parts are kept apart as well, since
// they come in encodings of their own: the format is Windows-1251 text; the
// path is the file system's bytes for the name on a POSIX system and the
// reason the C library's text in the locale's encoding, while on Windows
// both are UTF-8. Only a caller that converts text can join them readably.
class FileError : public Error {
 public:
  // format holds one or two "%s": the first stands for the path, the second,
  // where there is one, for the system's reason, which is the system's own
  // description of systemError unless given.
  FileError(std::string format, std::string path, int systemError);
  FileError(std::string format, std::string path, int systemError, std::string reason);
  // A failure that names no file: format's one "%s" stands for the
  // system's reason, and Path() is empty.
  static FileError WithoutPath(std::string format, int systemError, std::string reason);

  const std::string& Format() const { return format_; }
  bool HasPath() const { return hasPath_; }
  const std::string& Path() const { return path_; }
  // The system's description of SystemError(), without trailing full stops,
  // blanks or line breaks.
  const std::string& Reason() const { return reason_; }
  int SystemError() const { return systemError_; }

 private:
  FileError(std::string format, bool hasPath, std::string path, int systemError, std::string reason);

  std::string format_;
  bool hasPath_;
  std::string path_;
  std::string reason_;
  int systemError_;
};

namespace rosterfile {

class Env;

// The failure of format for the file name, with its full path and the
// reason for error as env gives them.
FileError FileFailure(const Env& env, std::string format, const std::string& name, int error);

}  // namespace rosterfile

}  // namespace tolvaro
