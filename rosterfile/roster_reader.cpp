#include <new>
#include <stdexcept>

#include "roster/error.h"
#include "roster/held_notifications.h"
#include "roster/pers_table.h"
#include "rosterfile/file_access.h"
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

std::string TooLargeMessage(const std::string& fileName) {
  // Файл "%s" слишком велик: для его загрузки не хватает памяти. Список персонажей не изменён.
  return "\xD4\xE0\xE9\xEB \"" + rosterfile::FullPath(fileName) +
         "\" \xF1\xEB\xE8\xF8\xEA\xEE\xEC \xE2\xE5\xEB\xE8\xEA: \xE4\xEB\xFF \xE5\xE3\xEE "
         "\xE7\xE0\xE3\xF0\xF3\xE7\xEA\xE8 \xED\xE5 \xF5\xE2\xE0\xF2\xE0\xE5\xF2 \xEF\xE0\xEC\xFF\xF2\xE8. "
         "\xD1\xEF\xE8\xF1\xEE\xEA \xEF\xE5\xF0\xF1\xEE\xED\xE0\xE6\xE5\xE9 \xED\xE5 \xE8\xE7\xEC\xE5\xED\xB8\xED.";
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
    throw Error(TooLargeMessage(fileName));
  } catch (const std::length_error&) {
    throw Error(TooLargeMessage(fileName));
  }
}

}  // namespace tolvaro
