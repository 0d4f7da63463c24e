#include <cerrno>
#include <functional>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "roster/cp1251_literal.h"
#include "roster/error.h"
#include "roster/pers_table.h"
#include "rosterfile/file_error.h"
#include "rosterfile/file_pieces.h"
#include "rosterfile/roster_file.h"
#include "rosterfile/roster_text_parser.h"

namespace tolvaro {
namespace {

void AddFieldsOf(const PersTable& table, PersTable& scratch) {
  for (int field = 1; field < table.FieldCount(); ++field) scratch.AddField(table.Def(field));
}

// A file whose records do not fit in the memory the process may use. The
// path stays apart from the Windows-1251 text, like in every file failure.
[[noreturn]] void FailTooLarge(const std::string& fileName) {
  const rosterfile::Env& env = rosterfile::SystemEnv();
  throw rosterfile::FileFailure(
      env, "Файл \"%s\" слишком велик: для его загрузки не хватает памяти. Список персонажей не изменён."_cp1251,
      fileName, env.OutOfMemoryError());
}

// Builds the table's new content from the pieces of a file's bytes in a
// table of its own and swaps it in whole. Everything is read, checked and
// built before the roster changes, so a failure, running out of memory
// included, leaves the roster as it was.
void LoadPieces(PersTable& table, std::span<const std::string_view> pieces,
                const std::function<void(std::size_t)>& release) {
  PersTable loaded(table.Name());
  AddFieldsOf(table, loaded);
  loaded.Open();
  // Each record goes before the one read just before it, so the file's last
  // record ends first and current.
  rosterfile::ParseRosterText(table, pieces, release,
                              [&loaded](PersRecord&& record) { loaded.InsertRecord(std::move(record)); });
  if (loaded.RecordCount() == 0) loaded.Insert();  // the blank pending record of a file without records
  table.SwapContent(loaded);
}

}  // namespace

void LoadRosterText(PersTable& table, std::string_view fileBytes) {
  LoadPieces(table, {&fileBytes, 1}, [](std::size_t) {});
}

void LoadRoster(PersTable& table, const std::string& fileName) {
  try {
    std::optional<std::vector<rosterfile::FilePiece>> pieces = rosterfile::ReadFileInPieces(rosterfile::SystemEnv(), fileName);
    if (!pieces) return;
    std::vector<std::string_view> views;
    views.reserve(pieces->size());
    for (const rosterfile::FilePiece& piece : *pieces) views.push_back(piece.View());
    LoadPieces(table, views, [&pieces](std::size_t piece) { (*pieces)[piece].bytes.reset(); });
  } catch (const std::bad_alloc&) {
    FailTooLarge(fileName);
  } catch (const std::length_error&) {
    FailTooLarge(fileName);
  }
}

}  // namespace tolvaro
