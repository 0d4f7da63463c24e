#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "roster/cp1251_literal.h"
#include "roster/pers_table.h"
#include "rosterfile/file_error.h"
#include "rosterfile/file_pieces.h"
#include "rosterfile/roster_file.h"
#include "rosterfile/roster_text_parser.h"

namespace tolvaro {
namespace {

// The most memory a load takes for each byte of its file: the pieces of
// the file, a record gathered whole from them, and the records built (a
// file as the writer makes it takes about three times its size).
constexpr std::uint64_t kLoadBytesPerFileByte = 4;

// A file whose records do not fit in the memory the process may use. The
// path stays apart from the Windows-1251 text, like in every file failure.
[[noreturn]] void FailTooLarge(const rosterfile::Env& env, const std::string& fileName) {
  throw rosterfile::FileFailure(
      env, "Файл \"%s\" слишком велик: для его загрузки не хватает памяти. Список персонажей не изменён."_cp1251,
      fileName, env.OutOfMemoryError());
}

// A file that a program which takes no lock wrote while it was read.
[[noreturn]] void FailChanged(const rosterfile::Env& env, const std::string& fileName) {
  throw rosterfile::FileFailure(
      env,
      "Файл \"%s\" изменился, пока его читали: его записывает другая программа. Список персонажей не изменён."_cp1251,
      fileName, env.BusyError());
}

// The content of a table with the fields of fields, built from the pieces
// of a file's bytes in a table of its own.
std::unique_ptr<PersTable> RosterOf(const PersTable& fields, std::span<const std::string_view> pieces,
                                    const std::function<void(std::size_t)>& release) {
  auto loaded = std::make_unique<PersTable>(fields.Name());
  for (int field = 1; field < fields.FieldCount(); ++field) loaded->AddField(fields.Def(field));
  loaded->Open();
  // Each record goes before the one read just before it, so the file's last
  // record ends first and current.
  rosterfile::ParseRosterText(fields, pieces, release,
                              [&loaded](PersRecord&& record) { loaded->InsertRecord(std::move(record)); });
  if (loaded->RecordCount() == 0) loaded->Insert();  // the blank pending record of a file without records
  return loaded;
}

}  // namespace

std::unique_ptr<PersTable> ReadRoster(const PersTable& fields, const std::string& fileName) {
  rosterfile::Env& env = rosterfile::SystemEnv();
  try {
    std::optional<std::vector<rosterfile::FilePiece>> pieces =
        rosterfile::ReadFileInPieces(env, fileName, env.AvailableMemory() / kLoadBytesPerFileByte);
    if (!pieces) return nullptr;
    std::vector<std::string_view> views;
    views.reserve(pieces->size());
    for (const rosterfile::FilePiece& piece : *pieces) views.push_back(piece.View());
    return RosterOf(fields, views, [&pieces](std::size_t piece) { (*pieces)[piece].bytes.reset(); });
  } catch (const std::bad_alloc&) {
    FailTooLarge(env, fileName);
  } catch (const std::length_error&) {
    FailTooLarge(env, fileName);
  } catch (const rosterfile::FileChangedWhileRead&) {
    FailChanged(env, fileName);
  }
}

void LoadRoster(PersTable& table, const std::string& fileName) {
  if (const std::unique_ptr<PersTable> loaded = ReadRoster(table, fileName)) table.SwapContent(*loaded);
}

void LoadRosterText(PersTable& table, std::string_view fileBytes) {
  table.SwapContent(*RosterOf(table, {&fileBytes, 1}, [](std::size_t) {}));
}

}  // namespace tolvaro
