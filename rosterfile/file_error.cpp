/*
 * Fills a file failure's format with its path and system reason for what(), and keeps those parts
 * apart as well; every constructor ends in the private one, and FileFailure takes the path and
 * reason from the Env it is given.
 */
#include "rosterfile/file_error.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "rosterfile/file_env.h"

namespace tolvaro {
namespace {

// format with its "%s" replaced one after the other by values; the values
// themselves are not searched for placeholders.
std::string Message(const std::string& format, std::initializer_list<const std::string*> values) {
  constexpr std::string_view kPlaceholder = "%s";
  std::string text;
  std::size_t from = 0;
  for (const std::string* value : values) {
    const std::size_t at = format.find(kPlaceholder, from);
    // Values beyond the format's placeholders are dropped, and placeholders beyond the values stay
    // as "%s".
    if (at == std::string::npos) break;
    // Example: "Cannot open file \"%s\". %s" with "/a" and "denied" gives "Cannot open file
    // \"/a\". denied".
    text.append(format, from, at - from).append(*value);
    from = at + kPlaceholder.size();
  }
  return text.append(format, from);
}

}  // namespace

// The reason comes from the system Env, not from an Env the caller chose.
FileError::FileError(std::string format, std::string path, int systemError)
    : FileError(std::move(format), std::move(path), systemError, rosterfile::SystemEnv().ErrorText(systemError)) {}

FileError::FileError(std::string format, std::string path, int systemError, std::string reason)
    : FileError(std::move(format), true, std::move(path), systemError, std::move(reason)) {}

FileError FileError::WithoutPath(std::string format, int systemError, std::string reason) {
  return FileError(std::move(format), false, std::string(), systemError, std::move(reason));
}

// The base message is built first, from format, path and reason, before the member initializers
// below move them out.
FileError::FileError(std::string format, bool hasPath, std::string path, int systemError, std::string reason)
    : Error(hasPath ? Message(format, {&path, &reason}) : Message(format, {&reason})),
      format_(std::move(format)),
      hasPath_(hasPath),
      path_(std::move(path)),
      reason_(std::move(reason)),
      systemError_(systemError) {}

namespace rosterfile {

FileError FileFailure(const Env& env, std::string format, const std::string& name, int error) {
  return FileError(std::move(format), env.FullPath(name), error, env.ErrorText(error));
}

}  // namespace rosterfile

}  // namespace tolvaro
