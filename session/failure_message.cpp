/*
 * Sorts a failure into a FileError, whose format, path and reason stay apart, any other Error with
 * its text alone, or anything else, which gives no message.
 */
#include "session/failure_message.h"

#include "roster/error.h"
#include "rosterfile/file_error.h"

namespace tolvaro {

std::optional<FailureMessage> MessageOf(const std::exception& failure) {
  if (const auto* file = dynamic_cast<const FileError*>(&failure)) {
    if (!file->HasPath()) return FailureMessage{file->Format(), {}, file->Reason()};
    return FailureMessage{file->Format(), file->Path(), file->Reason()};
  }
  if (dynamic_cast<const Error*>(&failure) != nullptr) return FailureMessage{failure.what(), {}, {}};
  return std::nullopt;
}

}  // namespace tolvaro
