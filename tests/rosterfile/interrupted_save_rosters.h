#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "rosterfile/file_replacement.h"
#include "rosterfile/roster_file.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro::testing {

// The rosters that the interrupted-save tests save over each other, and the
// ways they save them. A saving child process builds them itself, the same.

inline constexpr int kInterruptedSaveCharacters = 4500;  // nearly 3 MB of file

// count characters whose descriptions are all letter, so that rosters of
// different letters differ all through their files.
inline void FillRoster(PersTable& table, int count, char letter) {
  table.Open();
  for (int i = 0; i < count; ++i) {
    PersRecord record(static_cast<std::size_t>(table.FieldCount()));
    record[kLogin] = FieldValue{false, 0, "player" + std::to_string(i)};
    record[kName] = FieldValue{false, 0, std::string("Hero ") + letter};
    record[kS] = FieldValue{false, 3, {}};
    record[kM] = FieldValue{false, 500, {}};
    record[kD] = FieldValue{false, 0, std::string(400, letter)};
    table.InsertRecord(std::move(record));
  }
}

// A roster and the bytes of its file.
struct SavedRoster {
  explicit SavedRoster(char letter) {
    FillRoster(table, kInterruptedSaveCharacters, letter);
    bytes = SaveRosterText(table);
  }
  PersTableWithFields table;
  std::string bytes;
};

// One way to save a roster over path.
using SaveWay = void (*)(SavedRoster& roster, const std::string& path);

inline void SaveAsTheWindowDoes(SavedRoster& roster, const std::string& path) { SaveRoster(roster.table, path); }

// The file's bytes, in pieces as large as the writer's, through a new file
// with a name.
inline void SaveThroughANamedFile(SavedRoster& roster, const std::string& path) {
  constexpr std::size_t kPiece = std::size_t{1} << 18;
  rosterfile::FileReplacement file(path, rosterfile::NewFileKind::Named);
  const std::string_view bytes(roster.bytes);
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) file.Write(bytes.substr(at, kPiece));
  file.Commit();
}

}  // namespace tolvaro::testing
