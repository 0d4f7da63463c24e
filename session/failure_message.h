#pragma once

#include <exception>
#include <optional>
#include <string>

namespace tolvaro {

// What a failed verb of the session says, in parts that come in encodings of
// their own. text is Windows-1251; for a file failure it holds "%s" where the
// path goes and, where there is one, a second "%s" for the system's reason
// (a failure of writing names no path: its one "%s" is the reason), which
// stand apart in the file system's encoding (the file names' bytes and the
// locale's text on a POSIX system, UTF-8 on Windows).
struct FailureMessage {
  std::string text;
  std::optional<std::string> path;
  std::optional<std::string> reason;
};

// The message of a failure that a verb of the session raised; nothing when
// the exception is none of those (a fault of the program itself).
std::optional<FailureMessage> MessageOf(const std::exception& failure);

}  // namespace tolvaro
