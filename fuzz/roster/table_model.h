/*
 * Keeps committed rows in records_ and at most one uncommitted row in pending_, and each cursor
 * move first settles that row: posted if a field other than the RecId was written, otherwise
 * cancelled. Reads go through Current, which prefers the pending row, and Snapshot splices that
 * row into the committed ones so the result can be compared with the table's own snapshot. Adopt
 * rebuilds the model from a table, and TakeUnknownRecIds fills in the RecIds that NextRecId could
 * only mark. Failures throw Error with the table's name in front.
 */
#pragma once

// The roster table's rules restated plainly, for the table-operations fuzzer
// to hold PersTable against: a vector of committed records, a cursor, at most
// one pending change and the RecId rule, with the messages each operation
// fails with. Once MaxRecId has reached the 32-bit limit the table may pick
// any free number; the model then marks the RecIds it cannot know, and the
// fuzzer takes them from the table after checking that they are unique.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "roster/error.h"
#include "roster/pers_table.h"
#include "tests/support/table_snapshot.h"

namespace tolvaro::fuzzing {

inline constexpr std::int32_t kLargestRecId = std::numeric_limits<std::int32_t>::max();

// A RecId that the table chose freely; integer values never hold text.
inline FieldValue UnknownRecId() { return FieldValue{false, 0, "?"}; }
inline bool IsUnknownRecId(const FieldValue& value) { return value.text == "?"; }

class TableModel {
 public:
  TableModel(std::string name, int fieldCount) : name_(std::move(name)), fieldCount_(fieldCount) {}

  bool IsOpen() const { return open_; }
  bool Eof() const { return eof_; }
  std::size_t RecordCount() const { return records_.size(); }
  bool Inserting() const { return pending_ && pending_->kind == TableState::Insert; }
  bool HasPending() const { return pending_.has_value(); }
  const std::vector<PersRecord>& Records() const { return records_; }

  void Open() {
    if (open_) return;
    *this = TableModel(name_, fieldCount_);
    open_ = true;
  }
  void Close() {
    if (!open_) return;
    const std::int32_t maxRecId = maxRecId_;
    *this = TableModel(name_, fieldCount_);
    maxRecId_ = maxRecId;  // reset only by the next Open
  }

  void First() {
    RequireOpen();
    Settle();
    current_ = records_.empty() ? std::nullopt : std::optional<std::size_t>(0);
    eof_ = records_.empty();
  }
  void Next() {
    RequireOpen();
    Settle();
    // Next at the last row sets eof but leaves the cursor on that row; with no current row it only
    // sets eof.
    if (current_ && *current_ + 1 < records_.size()) {
      ++*current_;
      eof_ = false;
    } else {
      eof_ = true;
    }
  }
  void Insert() {
    RequireOpen();
    Settle();
    // The new row takes the cursor's index, so it lands before the current row, or at 0 on an
    // empty table; Cancel returns the cursor to currentBefore.
    StartNew(current_.value_or(0), current_);
  }
  void Append() {
    RequireOpen();
    Settle();
    StartNew(records_.size(), records_.empty() ? std::nullopt : std::optional<std::size_t>(records_.size() - 1));
  }
  void Edit() {
    RequireOpen();
    if (pending_) return;
    // On an empty table Edit starts an insert instead; otherwise current_ must be set whenever
    // records exist.
    if (records_.empty()) return Insert();
    pending_ = Pending{TableState::Edit, records_.at(*current_), false, 0, std::nullopt};
  }
  void Post() {
    if (!pending_) Fail("Dataset not in edit or insert mode");
    Pending pending = std::move(*pending_);
    pending_.reset();
    if (pending.kind == TableState::Insert) {
      FieldValue& recId = pending.values[0];
      // A written RecId is kept only if it is above the max. With maxRecId_ 5, a written 9 is kept
      // and the max becomes 9; a written 3 or a null becomes 6. At 2147483647 the max stays put
      // and the row gets the unknown mark.
      if (!recId.isNull && !IsUnknownRecId(recId) && recId.number > maxRecId_) {
        maxRecId_ = recId.number;
      } else {
        recId = NextRecId();
        if (maxRecId_ < kLargestRecId) maxRecId_ = recId.number;
      }
      records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(pending.insertAt), std::move(pending.values));
      current_ = pending.insertAt;
    } else {
      // An edit never changes the RecId: the committed one overwrites whatever was written to
      // field 0.
      pending.values[0] = records_[*current_][0];
      records_[*current_] = std::move(pending.values);
    }
    eof_ = false;
  }
  void Cancel() {
    if (!pending_) return;
    const Pending pending = std::move(*pending_);
    pending_.reset();
    if (pending.kind == TableState::Insert) {
      current_ = pending.currentBefore;
      // eof is set only when there was no row before the insert began; cancelling an edit just
      // drops its values.
      eof_ = !current_;
    }
  }
  void Delete() {
    RequireOpen();
    // While inserting, Delete only drops the new row; a pending edit is discarded unposted and the
    // current row is removed.
    if (Inserting()) return Cancel();
    if (records_.empty()) Fail("Cannot perform this operation on an empty dataset");
    pending_.reset();
    const std::size_t row = *current_;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(row));
    if (records_.empty()) {
      current_.reset();
      eof_ = true;
    } else {
      // The cursor keeps its index, or moves to the new last row. With three rows, deleting row 2
      // leaves the cursor on row 1.
      current_ = std::min(row, records_.size() - 1);
      eof_ = false;
    }
  }
  void GoToRecId(std::int32_t recId) {
    if (!open_) return;
    // A closed table is a no-op, and so is the shown record holding the RecId, even a pending one,
    // which is not settled. Otherwise the row is settled first, and a missing RecId leaves the
    // cursor where Settle put it.
    if (const PersRecord* shown = Current(); shown && HoldsRecId((*shown)[0], recId)) return;
    Settle();
    for (std::size_t row = 0; row < records_.size(); ++row) {
      if (HoldsRecId(records_[row][0], recId)) {
        current_ = row;
        eof_ = false;
        return;
      }
    }
  }

  // The record that field access reads: the pending one, else the current.
  const PersRecord* Current() const {
    if (pending_) return &pending_->values;
    if (current_) return &records_.at(*current_);
    return nullptr;
  }
  FieldValue Read(int field) const {
    const PersRecord* record = Current();
    return record ? (*record)[static_cast<std::size_t>(field)] : FieldValue{};
  }
  void Write(int field, FieldValue value) {
    if (!pending_) Fail("Dataset not in edit or insert mode");
    pending_->values[static_cast<std::size_t>(field)] = std::move(value);
    // Writing only the RecId leaves modified false, so Settle cancels such a row.
    if (field != 0) pending_->modified = true;
  }

  // The table as a snapshot would show it.
  testing::TableSnapshot Snapshot() const {
    testing::TableSnapshot snapshot;
    snapshot.open = open_;
    snapshot.rows.assign(records_.begin(), records_.end());
    if (Inserting()) {
      // The pending insert appears at its place, but recordCount still counts only committed rows.
      snapshot.rows.insert(snapshot.rows.begin() + static_cast<std::ptrdiff_t>(pending_->insertAt), pending_->values);
    } else if (pending_) {
      snapshot.rows.at(*current_) = pending_->values;
    }
    snapshot.recordCount = records_.size();
    snapshot.currentRow = Inserting() ? std::optional<std::size_t>(pending_->insertAt) : current_;
    snapshot.state = pending_ ? pending_->kind : TableState::Browse;
    snapshot.modified = pending_ && pending_->modified;
    snapshot.eof = eof_;
    snapshot.maxRecId = maxRecId_;
    return snapshot;
  }

  // Takes over what the table holds: committed records and no pending change,
  // or, after a load without records, one blank pending new record.
  void Adopt(const PersTable& table) {
    *this = TableModel(name_, fieldCount_);
    open_ = table.IsOpen();
    maxRecId_ = table.MaxRecId();
    eof_ = table.Eof();
    current_ = table.CurrentRow();
    for (std::size_t row = 0; row < table.RowCount(); ++row) records_.push_back(table.Row(row));
    if (table.State() == TableState::Insert) {
      // After a load without records, the table's current row is a blank pending insert, so the
      // model moves it out of records_ into pending_.
      pending_ = Pending{TableState::Insert, records_.at(*current_), table.Modified(), *current_, std::nullopt};
      records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(*current_));
      current_.reset();
    }
  }

  // Puts the table's own choice where the model could not know the RecId.
  void TakeUnknownRecIds(const testing::TableSnapshot& table) {
    const auto take = [](FieldValue& mine, const PersRecord& theirs) {
      if (IsUnknownRecId(mine)) mine = theirs[0];
    };
    std::size_t row = 0;
    for (std::size_t record = 0; record < records_.size(); ++record, ++row) {
      // The snapshot's rows include the pending insert at insertAt, so row skips that index to
      // keep the committed records aligned.
      if (Inserting() && row == pending_->insertAt) ++row;
      if (row < table.rows.size()) take(records_[record][0], table.rows[row]);
    }
    if (pending_ && table.currentRow && *table.currentRow < table.rows.size()) {
      take(pending_->values[0], table.rows[*table.currentRow]);
    }
  }

 private:
  struct Pending {
    TableState kind;
    PersRecord values;
    bool modified;
    std::size_t insertAt;
    std::optional<std::size_t> currentBefore;
  };

  static bool HoldsRecId(const FieldValue& value, std::int32_t recId) {
    return !value.isNull && value.number == recId;
  }

  // Throws rather than aborting, so callers can compare the message with the table's, in the form
  // "name: message".
  [[noreturn]] void Fail(const std::string& message) const { throw Error(name_ + ": " + message); }
  void RequireOpen() const {
    if (!open_) Fail("Cannot perform this operation on a closed dataset");
  }
  void Settle() {
    if (!pending_) return;
    if (pending_->modified) {
      Post();
    } else {
      Cancel();
    }
  }
  FieldValue NextRecId() const {
    // Above 2147483647 no number follows, so the RecId becomes the unknown mark.
    if (maxRecId_ < kLargestRecId) return FieldValue{false, maxRecId_ + 1, {}};
    return UnknownRecId();
  }
  void StartNew(std::size_t place, std::optional<std::size_t> currentBefore) {
    PersRecord values(static_cast<std::size_t>(fieldCount_));
    values[0] = NextRecId();
    pending_ = Pending{TableState::Insert, std::move(values), false, place, currentBefore};
    eof_ = false;
  }

  std::string name_;
  int fieldCount_;
  bool open_ = false;
  std::vector<PersRecord> records_;
  std::optional<std::size_t> current_;
  bool eof_ = true;
  std::optional<Pending> pending_;
  std::int32_t maxRecId_ = 0;
};

}  // namespace tolvaro::fuzzing
