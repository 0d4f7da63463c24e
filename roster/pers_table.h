#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "roster/field_value.h"
#include "roster/pers_record.h"
#include "roster/table_field.h"
#include "roster/table_observer.h"

namespace tolvaro {

enum class TableState { Browse, Edit, Insert };

// An ordered in-memory table of records with one current record and at most
// one pending change. Field 0 is always the table's own RecId. Failures throw
// Error with the table's name in front ("mdPers: ...").
//
// Appending, posting, walking and inserting before the first record are O(1)
// amortised; inserting or deleting in the middle is O(n).
class PersTable {
 public:
  explicit PersTable(std::string name);
  PersTable(const PersTable&) = delete;
  PersTable& operator=(const PersTable&) = delete;

  const std::string& Name() const { return name_; }

  // Field list.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const FieldDef& Def(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
  TableField Field(int index);
  TableField FieldByName(std::string_view name);
  // The same fields of a table that may only be read, for reading only.
  FieldReader Field(int index) const;
  FieldReader FieldByName(std::string_view name) const;
  std::optional<TableField> FindField(std::string_view name);
  int FieldIndex(std::string_view name) const;  // -1 when there is none
  // Adds a field at the end. REQUIRES: the table is closed and has no field
  // of that name in any letter case (std::logic_error otherwise).
  void AddField(FieldDef def);

  // Open state.
  void Open();
  void Close();
  bool IsOpen() const { return open_; }

  // Records and cursor.
  std::size_t RecordCount() const { return records_->size(); }
  void First();
  void Next();
  bool Eof() const { return eof_; }
  void Insert();
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Insert, a write of every field (RecId included) and Post in one step:
  // the cursor rule runs, the record is committed before the current one
  // with its RecId given by the RecId rule (a null RecId takes the next
  // number) and becomes current. No change hook runs. values must hold one
  // value per field. For bulk loads that have already checked their values.
  void InsertRecord(PersRecord values);
  // Takes over other's open state, records, cursor, pending change and RecId
  // numbering, and leaves other with what this table held; the field lists
  // stay where they are. The swap itself allocates nothing, so it cannot
  // fail half way: a load builds the new content in a table of its own and
  // swaps it in once all of it is there. Both tables' observers then hear a
  // reset. REQUIRES: both tables have the same fields.
  void SwapContent(PersTable& other);
  TableState State() const;
  bool Modified() const { return pending_ && pending_->modified; }
  std::int32_t MaxRecId() const { return maxRecId_; }

  // Makes this table a copy of source: its field set, then every committed
  // record in order, renumbered by the RecId rule; the last record current.
  void CopyFrom(PersTable& source);

  // The record that field access reads and writes: the pending one while a
  // change is pending, else the current committed record; null when none.
  const PersRecord* CurrentRecord() const;

  // The committed record at a position, whatever change is pending.
  const PersRecord& Record(std::size_t position) const { return records_->at(position); }

  // The committed records in order. Shared, they stay as they are for whoever
  // holds them, whatever the table does next: a change of the table takes a
  // copy of its own first where they are shared.
  using Records = std::deque<PersRecord>;
  std::shared_ptr<const Records> Share() const { return records_; }

  // Display rows for bound controls; reading them never moves the cursor.
  std::size_t RowCount() const { return records_->size() + (IsInserting() ? 1 : 0); }
  const PersRecord& Row(std::size_t row) const;
  std::optional<std::size_t> CurrentRow() const;
  // A bound control chose the row showing this RecId: the cursor rule runs,
  // then that record becomes current. Nothing more when it is gone.
  void GoToRecId(std::int32_t recId);

  // The value of a field of the current record; null when there is none.
  const FieldValue& CurrentValue(int field) const;

  // The cursor rule on its own: a pending change is committed when modified
  // and dropped otherwise; the cursor stays where it is.
  void Settle();

  // Where the table stands apart from its records: open state, cursor and
  // RecId numbering. What taking back a change of the records restores.
  struct Cursor {
    bool open = false;
    std::optional<std::size_t> current;
    bool eof = true;
    std::int32_t maxRecId = 0;
    std::optional<std::unordered_set<std::int32_t>> usedRecIds;
    std::int32_t freeRecIdHint = 1;
  };
  // A pending change is no part of it: the cursor of the committed records.
  Cursor CursorNow() const;
  // Puts back records exactly as they were, RecId values included: the
  // removeCount records from position at are replaced by records, then the
  // cursor and numbering become cursor. A pending change is dropped. The
  // observers hear one reset. REQUIRES: the records fit the field list and
  // the cursor fits the records that result.
  void RestoreRecords(std::size_t at, std::size_t removeCount, std::vector<PersRecord> records,
                      Cursor cursor);

  // Data links. Observing changes nothing, so a read-only holder may attach.
  void Attach(TableObserver* observer) const;
  void Detach(TableObserver* observer) const;
  void HoldNotifications();
  void ReleaseNotifications();

 private:
  friend class TableField;

  struct Pending {
    TableState kind = TableState::Edit;
    PersRecord values;
    bool modified = false;
    std::size_t insertAt = 0;                   // new record: its place
    std::optional<std::size_t> currentBefore;   // new record: current before Insert
  };

  // The records for a change, no longer shared with any other holder.
  Records& Own();
  bool IsInserting() const { return pending_ && pending_->kind == TableState::Insert; }
  void RequireOpen() const;
  [[noreturn]] void Fail(std::string_view message) const;
  PersRecord BlankRecord() const;
  void StartNew(std::size_t place, bool appended);
  // The RecId rule at a commit: the number a new record offering offered
  // gets, which becomes the highest one issued.
  std::int32_t TakeRecId(const FieldValue& offered);
  void CommitNew(Pending& pending);
  std::int32_t NextRecId();    // MaxRecId + 1, or a free number once it is saturated
  void NoteUsedRecId(std::int32_t id);
  void ForgetUsedRecId(std::int32_t id);
  void WriteValue(int field, FieldValue value);
  // CopyFrom's parts: whether the copy keeps every record of source as it
  // is, each source field landing where targetOf says; and the copies of
  // records appended to this open table as posts would append them.
  bool KeepsEveryRecId(const PersTable& source, const std::vector<int>& targetOf) const;
  void AppendCopies(const Records& from, const std::vector<int>& targetOf);

  // Every change that observers see is announced before it is made, with
  // what the change announces (a row about to be inserted or removed, a
  // reset) or with nothing, and reported once made. Under a hold the first
  // change announces a reset, which the release of the hold reports; nothing
  // else is sent.
  template <typename Fn>
  void Announce(Fn&& fn);
  void Announce();
  void AnnounceHeldChange();
  template <typename Fn>
  void Report(Fn&& fn);
  template <typename Fn>
  void Send(Fn&& fn);

  std::string name_;
  std::vector<FieldDef> fields_;
  bool open_ = false;
  // Never null; shared with copies of the table that hold the same records.
  std::shared_ptr<Records> records_;
  std::optional<std::size_t> current_;
  bool eof_ = true;
  std::optional<Pending> pending_;
  std::int32_t maxRecId_ = 0;
  // Only once MaxRecId has reached the 32-bit limit: the numbers in use and
  // where the search for a free one goes on.
  std::optional<std::unordered_set<std::int32_t>> usedRecIds_;
  std::int32_t freeRecIdHint_ = 1;

  mutable std::vector<TableObserver*> observers_;
  int holdCount_ = 0;
  bool changedWhileHeld_ = false;
};

}  // namespace tolvaro
