#include <new>
#include <stdexcept>

#include "roster/cp1251_literal.h"
#include "roster/error.h"
#include "roster/held_notifications.h"
#include "roster/pers_table.h"
#include "rosterfile/file_access.h"
#include "rosterfile/file_error.h"
#include "rosterfile/roster_file.h"
#include "rosterfile/roster_text_parser.h"

namespace tolvaro {
namespace {

// A table with table's fields and none of its change hooks.
void AddFieldsOf(const PersTable& table, PersTable& scratch) {
  for (int field = 1; field < table.FieldCount(); ++field) {
    FieldDef def = table.Def(field);
    def.onChange = nullptr;
    scratch.AddField(std::move(def));
  }
}

// A file whose records do not fit in the memory the process may use. The
// path stays apart from the Windows-1251 text, like in every file failure.
[[noreturn]] void FailTooLarge(const std::string& fileName) {
  throw FileError("Файл \"%s\" слишком велик: для его загрузки не хватает памяти. Список персонажей не изменён."_cp1251,
                  rosterfile::FullPath(fileName), rosterfile::OutOfMemoryError());
}

}  // namespace

void LoadRosterText(PersTable& table, std::string_view fileBytes) {
  // Everything is read, checked and built in a table of its own before the
  // roster changes, so a failure, running out of memory included, leaves
  // the roster as it was.
  std::vector<PersRecord> records = rosterfile::ParseRosterText(table, fileBytes);
  PersTable loaded(table.Name());
  AddFieldsOf(table, loaded);
  loaded.Open();
  if (records.empty()) {
    loaded.Insert();  // the blank pending record of a file without records
  } else {
    // Each record goes before the one read just before it, so the file's
    // last record ends first and current.
    for (PersRecord& record : records) loaded.InsertRecord(std::move(record));
  }
  HeldNotifications held(table);
  table.SwapContent(loaded);
}

void LoadRoster(PersTable& table, const std::string& fileName) {
  try {
    const std::optional<std::string> content = rosterfile::ReadWholeFile(fileName);
    if (!content) return;
    LoadRosterText(table, *content);
  } catch (const std::bad_alloc&) {
    FailTooLarge(fileName);
  } catch (const std::length_error&) {
    FailTooLarge(fileName);
  }
}

}  // namespace tolvaro
