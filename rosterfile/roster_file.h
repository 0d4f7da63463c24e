#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "roster/pers_table.h"

namespace tolvaro {

// Roster files (.sav): every committed record of a table as
// "<R>" {"<F>"name"</F><V>"value"</V>"} "</R>", one pair per field in field
// order, 8-bit text without header or escaping, every line break CR LF and
// one CR LF after the last line.

// Writes every committed record of table to fileName, walking the table to
// its last record (a pending change is committed or dropped by that walk).
// The file is replaced whole or not at all, except where it is rewritten in
// place (a file with several hard links, another user's file, or one in a
// folder that takes no new file), which a killed process may leave empty or
// partly written (rosterfile/file_replacement.h). Throws Error:
//   "Cannot create file "%s". %s"  the file cannot be created or replaced (a
//                                  FileError, rosterfile/file_error.h);
//   "Stream write error. %s"       writing it failed, for the system's reason
//                                  (a FileError without a path);
//   a Russian message naming the character and the field when a text value
//   holds "</V>", "</R>" or a zero byte, which the file could not give back
//   as it was; the file stays as it was then (the values are looked at as
//   the text is written, so a file that cannot be created is reported
//   first);
//   "Нет персонажей для сохранения. Файл не записан." when the table is
//   closed or holds no committed record (a pending record, edited or not, is
//   none yet): nothing is written and the table is left untouched;
//   "Файл "%s" не записан: для его сохранения не хватает памяти." (a
//   FileError) when the memory the process may use runs out, as a file
//   rewritten in place may need its old and its new content in memory at
//   once: the file stays as it was.
void SaveRoster(PersTable& table, const std::string& fileName);

// The bytes SaveRoster would write, with the same walk and the same refusal
// of values that would not read back; empty, without a failure, for a table
// that SaveRoster refuses as holding no character. Runs out of memory with
// std::bad_alloc.
std::string SaveRosterText(PersTable& table);

// The content that a load of fileName gives a table with the fields of
// fields, in a table of its own for the caller to swap in once: open, with
// the records of the file in the reverse of its order, the file's last
// record current (RecId numbering afresh); a file without any record gives
// one blank pending record. Values are stored as read: no change rule runs,
// so E, RE and C keep the file's values. Null when the name is no file
// (missing, a folder). Throws Error:
//   "Cannot open file "%s". %s"                          the file cannot be read (a FileError);
//   "'%s' is not a valid integer value for field '%s'"   a value of an integer field;
//   "Файл "%s" слишком велик: ..."                       the file, or what it holds,
//                                                        does not fit in the memory
//                                                        the process may use (a file
//                                                        larger than a quarter of it
//                                                        is not read at all);
//   "Файл "%s" изменился, пока его читали: ..."          another program wrote the
//                                                        file meanwhile without the
//                                                        lock that the project's own
//                                                        saves take (a FileError).
// The file is read under a lock that keeps the project's own saves out (on
// Windows, the sharing that keeps every writer out); a save under way is
// waited for a moment, then the file counts as one that cannot be opened.
// A name that is no regular file (a named pipe, a device) gives null too,
// and never blocks: the name is opened without waiting and only then looked
// at.
std::unique_ptr<PersTable> ReadRoster(const PersTable& fields, const std::string& fileName);

// Replaces the table's whole content with what ReadRoster gives; a name
// that is no file changes nothing, and a failure leaves the table exactly
// as it was.
void LoadRoster(PersTable& table, const std::string& fileName);

// LoadRoster on bytes already read from a file. Runs out of memory with
// std::bad_alloc, the roster left as it was.
void LoadRosterText(PersTable& table, std::string_view fileBytes);

}  // namespace tolvaro
