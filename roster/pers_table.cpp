/*
 * Holds a table of records with a cursor, one pending new or edited record, RecId numbering and
 * observers. Insert, Append and Edit start the pending record, WriteValue changes it, and Post
 * commits it or Cancel drops it. Moving the cursor first settles the pending record. Row presents
 * the rows as shown, with a pending new record spliced in. Records sit in a shared deque that Own
 * copies before a change, so CopyFrom can share them. Changes call Announce before and Report
 * after; while notifications are held, these fold into one TableAboutToReset and, at release, one
 * TableReset.
 */
#include "roster/pers_table.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "roster/error.h"
#include "roster/held_notifications.h"
#include "roster/field_name.h"
#include "roster/pers_record.h"
#include "roster/quoted_text.h"

namespace tolvaro {
namespace {

// Once this number has been issued, NextRecId stops counting up and searches for unused numbers.
constexpr std::int32_t kMaxId = std::numeric_limits<std::int32_t>::max();

// Whether every one of count source fields lands at its own position.
bool IsIdentity(const std::vector<int>& targetOf, std::size_t count) {
  // targetOf has one entry per source field and count is this table's field count; identity needs
  // both the same length and i mapped to i.
  if (targetOf.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (targetOf[i] != static_cast<int>(i)) return false;
  }
  return true;
}

}  // namespace

// Every table starts with a hidden integer RecId at position 0. Because it doesn't mark a record
// modified, a new record holding only its number is still dropped by Settle.
PersTable::PersTable(std::string name) : name_(std::move(name)), records_(std::make_shared<Records>()) {
  FieldDef recId;
  recId.name = PersFieldName(kRecId);
  recId.kind = FieldKind::Integer;
  recId.hidden = true;
  recId.marksModified = false;
  fields_.push_back(std::move(recId));
}

// ---- fields ---------------------------------------------------------------

TableField PersTable::Field(int index) {
  // A bad index throws std::out_of_range, not Error, so it never reaches the user as a message.
  if (index < 0 || index >= FieldCount()) throw std::out_of_range("field index");
  return TableField(*this, index);
}

int PersTable::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // Uses SameFieldName, the comparison AddField uses to keep names unique. Gives -1 when no
    // field matches.
    if (SameFieldName(fields_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::optional<TableField> PersTable::FindField(std::string_view name) {
  const int index = FieldIndex(name);
  if (index < 0) return std::nullopt;
  return TableField(*this, index);
}

TableField PersTable::FieldByName(std::string_view name) {
  const int index = FieldIndex(name);
  // Fail throws Error with the table name in front, as "<name>: Field 'X' not found".
  if (index < 0) Fail("Field '" + QuotedText(name) + "' not found");
  return TableField(*this, index);
}

FieldReader PersTable::Field(int index) const {
  if (index < 0 || index >= FieldCount()) throw std::out_of_range("field index");
  return FieldReader(*this, index);
}

FieldReader PersTable::FieldByName(std::string_view name) const {
  const int index = FieldIndex(name);
  if (index < 0) Fail("Field '" + QuotedText(name) + "' not found");
  return FieldReader(*this, index);
}

void PersTable::AddField(FieldDef def) {
  // Every record holds one value per field by position, so a field added while open would have no
  // value in the records already stored.
  if (open_) throw std::logic_error("fields change only while the table is closed");
  if (FieldIndex(def.name) >= 0) throw std::logic_error("field names are unique regardless of case");
  fields_.push_back(std::move(def));
}

// ---- open state -----------------------------------------------------------

void PersTable::Open() {
  // Opening an open table keeps its records. Otherwise the table starts empty at end of file with
  // nothing pending, and numbering restarts so the first RecId is 1.
  if (open_) return;
  Announce([](TableObserver& o) { o.TableAboutToReset(); });
  open_ = true;
  // A fresh deque, not a cleared one: another table may still share the old one after CopyFrom.
  records_ = std::make_shared<Records>();
  current_.reset();
  eof_ = true;
  pending_.reset();
  maxRecId_ = 0;
  usedRecIds_.reset();
  freeRecIdHint_ = 1;
  Report([](TableObserver& o) { o.TableReset(); });
}

void PersTable::Close() {
  if (!open_) return;
  Announce([](TableObserver& o) { o.TableAboutToReset(); });
  open_ = false;
  records_ = std::make_shared<Records>();
  current_.reset();
  eof_ = true;
  pending_.reset();
  usedRecIds_.reset();
  Report([](TableObserver& o) { o.TableReset(); });
}

PersTable::Records& PersTable::Own() {
  // Copy-on-write: while another table shares the deque, it is copied here, so that table keeps
  // its records. Every change to stored records goes through this.
  if (records_.use_count() > 1) records_ = std::make_shared<Records>(*records_);
  return *records_;
}

// ---- cursor ---------------------------------------------------------------

void PersTable::RequireOpen() const {
  if (!open_) Fail("Cannot perform this operation on a closed dataset");
}

void PersTable::Fail(std::string_view message) const {
  throw Error(name_ + ": " + std::string(message));
}

void PersTable::Settle() {
  // A pending record with a real change is posted and one without is cancelled, so a new record
  // left blank disappears when the cursor moves.
  if (!pending_) return;
  if (pending_->modified) {
    Post();
  } else {
    Cancel();
  }
}

void PersTable::First() {
  RequireOpen();
  Settle();
  Announce();
  // On an empty table there is no current record; CurrentChanged is reported in both cases.
  if (records_->empty()) {
    current_.reset();
    eof_ = true;
  } else {
    current_ = 0;
    eof_ = false;
  }
  Report([](TableObserver& o) { o.CurrentChanged(); });
}

void PersTable::Next() {
  RequireOpen();
  Settle();
  // At the last record, or with no current one, only eof_ is set and nothing is reported.
  if (current_ && *current_ + 1 < records_->size()) {
    Announce();
    ++*current_;
    eof_ = false;
    Report([](TableObserver& o) { o.CurrentChanged(); });
  } else {
    eof_ = true;
  }
}

PersRecord PersTable::BlankRecord() const { return PersRecord(fields_.size()); }

// currentBefore is where Cancel puts the cursor back: the old last record for Append, the current
// one for Insert. The RecId shown is only a preview, because TakeRecId confirms it at commit.
void PersTable::StartNew(std::size_t place, bool appended) {
  Pending pending;
  pending.kind = TableState::Insert;
  pending.values = BlankRecord();
  pending.values[0].isNull = false;
  pending.values[0].number = NextRecId();
  pending.insertAt = place;
  if (appended) {
    if (!records_->empty()) pending.currentBefore = records_->size() - 1;
  } else {
    pending.currentBefore = current_;
  }
  Announce([place](TableObserver& o) { o.RowAboutToBeInserted(place); });
  pending_ = std::move(pending);
  // The pending row is now current; Row splices it in at place, and RowInserted tells observers
  // that before any commit.
  eof_ = false;
  Report([place](TableObserver& o) {
    o.RowInserted(place);
    o.CurrentChanged();
  });
}

void PersTable::Insert() {
  RequireOpen();
  Settle();
  // With no current record, a new one goes first.
  StartNew(current_.value_or(0), false);
}

void PersTable::Append() {
  RequireOpen();
  Settle();
  StartNew(records_->size(), true);
}

void PersTable::Edit() {
  RequireOpen();
  // A second Edit, or an Edit during an insert, does nothing. On an empty table Edit becomes
  // Insert; otherwise it relies on a current record.
  if (pending_) return;
  if (records_->empty()) {
    Insert();
    return;
  }
  Pending pending;
  pending.kind = TableState::Edit;
  // The edit works on a copy; the stored record changes only at Post, and Row shows the copy
  // meanwhile.
  pending.values = (*records_)[*current_];
  pending_ = std::move(pending);
}

TableState PersTable::State() const { return pending_ ? pending_->kind : TableState::Browse; }

// ---- RecId rule -----------------------------------------------------------

std::int32_t PersTable::NextRecId() {
  // Below the maximum, numbers count up from the highest issued one and are never reused, even
  // after a delete.
  if (maxRecId_ < kMaxId) return maxRecId_ + 1;
  // Saturated: any number not in use will do; the search resumes where it
  // stopped, so a run of posts costs O(1) amortised.
  while (usedRecIds_->contains(freeRecIdHint_)) {
    // Wraps from the maximum to 1. The loop ends only if some number is unused.
    freeRecIdHint_ = freeRecIdHint_ == kMaxId ? 1 : freeRecIdHint_ + 1;
  }
  return freeRecIdHint_;
}

void PersTable::NoteUsedRecId(std::int32_t id) {
  // The set of used numbers is built only when numbering saturates. Until then maxRecId_ alone
  // describes what was issued.
  if (usedRecIds_) {
    usedRecIds_->insert(id);
  } else if (maxRecId_ == kMaxId) {
    usedRecIds_.emplace();
    for (const PersRecord& record : *records_) usedRecIds_->insert(record[0].number);
    usedRecIds_->insert(id);
  }
}

void PersTable::ForgetUsedRecId(std::int32_t id) {
  if (usedRecIds_) usedRecIds_->erase(id);
}

std::int32_t PersTable::TakeRecId(const FieldValue& offered) {
  // An offered number is kept only when present and above every number issued. With maxRecId_ 10,
  // an offered 15 is kept and becomes the maximum, while an offered 7 gets 11.
  const bool kept = !offered.isNull && offered.number > maxRecId_;
  const std::int32_t recId = kept ? offered.number : NextRecId();
  // Once saturated, a fresh number lies below the maximum and must not lower it.
  if (kept || maxRecId_ < kMaxId) maxRecId_ = recId;
  NoteUsedRecId(recId);
  return recId;
}

void PersTable::CommitNew(Pending& pending) {
  const std::int32_t recId = TakeRecId(pending.values[0]);
  // The insertion either succeeds or changes nothing, and leaves the values
  // pending where it fails; a number issued before it stays issued.
  const std::size_t place = pending.insertAt;
  Records& records = Own();
  records.insert(records.begin() + static_cast<std::ptrdiff_t>(place), std::move(pending.values));
  // The number is written again, since the offered one may have been replaced.
  FieldValue& committed = (*records_)[place][0];
  committed.isNull = false;
  committed.number = recId;
  current_ = place;
}

// ---- post, cancel, delete ----------------------------------------------------

void PersTable::Post() {
  if (!pending_) Fail("Dataset not in edit or insert mode");
  Announce();
  if (pending_->kind == TableState::Insert) {
    CommitNew(*pending_);
  } else {
    PersRecord& record = Own()[*current_];
    pending_->values[0] = record[0];  // an edit never renumbers a record
    // The record is replaced as a whole; its RecId was restored from the stored one on the line
    // above.
    record = std::move(pending_->values);
  }
  pending_.reset();
  eof_ = false;
  const std::size_t row = *current_;
  Report([row](TableObserver& o) {
    o.RowChanged(row);
    o.CurrentChanged();
  });
}

void PersTable::Cancel() {
  // Without a pending record, Cancel does nothing.
  if (!pending_) return;
  if (pending_->kind == TableState::Insert) {
    const std::size_t row = pending_->insertAt;
    Announce([row](TableObserver& o) { o.RowAboutToBeRemoved(row); });
    // A cancelled new record never reached TakeRecId, so its previewed number is not used up.
    current_ = pending_->currentBefore;
    pending_.reset();
    eof_ = !current_;
    Report([row](TableObserver& o) {
      o.RowRemoved(row);
      o.CurrentChanged();
    });
  } else {
    Announce();
    pending_.reset();
    const std::size_t row = *current_;
    // An edit's values are dropped and its row is redrawn from the stored record.
    Report([row](TableObserver& o) { o.RowChanged(row); });
  }
}

void PersTable::Delete() {
  RequireOpen();
  // During an insert, Delete only drops the new record. During an edit, the edit is lost with the
  // record.
  if (IsInserting()) {
    Cancel();
    return;
  }
  if (records_->empty()) Fail("Cannot perform this operation on an empty dataset");
  const std::size_t row = *current_;
  Announce([row](TableObserver& o) { o.RowAboutToBeRemoved(row); });
  pending_.reset();
  // Matters only once numbering saturates, as a freed number may then be issued again.
  ForgetUsedRecId((*records_)[row][0].number);
  Records& records = Own();
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(row));
  if (records_->empty()) {
    current_.reset();
    eof_ = true;
  } else {
    // The cursor moves to the record that followed, or to the new last one. Deleting index 2 of 3
    // leaves index 1 current; deleting index 0 leaves the former index 1 at 0.
    current_ = std::min(row, records_->size() - 1);
    eof_ = false;
  }
  Report([row](TableObserver& o) {
    o.RowRemoved(row);
    o.CurrentChanged();
  });
}

void PersTable::InsertRecord(PersRecord values) {
  RequireOpen();
  // The size is checked before anything changes. values[0] is offered to TakeRecId as the record's
  // number.
  if (values.size() != fields_.size()) throw std::invalid_argument("one value per field");
  Settle();
  // Shown first as a pending new record, which needs nothing that could fail
  // once the row is announced, then committed as Post does.
  Pending pending;
  pending.kind = TableState::Insert;
  pending.values = std::move(values);
  // Marked modified, so the record counts as changed even when only RecId is set.
  pending.modified = true;
  pending.insertAt = current_.value_or(0);
  pending.currentBefore = current_;
  const std::size_t place = pending.insertAt;
  Announce([place](TableObserver& o) { o.RowAboutToBeInserted(place); });
  pending_ = std::move(pending);
  eof_ = false;
  Report([place](TableObserver& o) { o.RowInserted(place); });
  Post();
}

void PersTable::SwapContent(PersTable& other) {
  // Only content moves: fields, name, observers and hold state stay with each table. Both tables
  // announce before any state moves and report after.
  Announce([](TableObserver& o) { o.TableAboutToReset(); });
  other.Announce([](TableObserver& o) { o.TableAboutToReset(); });
  std::swap(open_, other.open_);
  records_.swap(other.records_);
  std::swap(current_, other.current_);
  std::swap(eof_, other.eof_);
  pending_.swap(other.pending_);
  std::swap(maxRecId_, other.maxRecId_);
  usedRecIds_.swap(other.usedRecIds_);
  std::swap(freeRecIdHint_, other.freeRecIdHint_);
  Report([](TableObserver& o) { o.TableReset(); });
  other.Report([](TableObserver& o) { o.TableReset(); });
}

// ---- field access -----------------------------------------------------------

const PersRecord* PersTable::CurrentRecord() const {
  // The pending values, where there are any, stand for the current record. Gives null with no
  // current record and nothing pending.
  if (pending_) return &pending_->values;
  if (current_) return &(*records_)[*current_];
  return nullptr;
}

void PersTable::WriteValue(int field, FieldValue value) {
  if (!pending_) Fail("Dataset not in edit or insert mode");
  const FieldDef& def = fields_[static_cast<std::size_t>(field)];
  Announce();
  pending_->values[static_cast<std::size_t>(field)] = std::move(value);
  // Writing RecId alone doesn't mark the record modified, so Settle still cancels it.
  if (def.marksModified) pending_->modified = true;
  // The row first: an observer hearing of the field sees a row list that
  // already agrees with the table.
  const std::size_t row = *CurrentRow();
  Report([row, field](TableObserver& o) {
    o.RowChanged(row);
    o.FieldChanged(field);
  });
}

const FieldValue& PersTable::CurrentValue(int field) const {
  // With no record every field reads as this null value. An index past the record throws from at.
  static const FieldValue kNull{};
  const PersRecord* record = CurrentRecord();
  return record ? record->at(static_cast<std::size_t>(field)) : kNull;
}

// ---- restoring -----------------------------------------------------------------

PersTable::Cursor PersTable::CursorNow() const {
  // Captures the cursor and RecId bookkeeping, but not the records, for RestoreRecords.
  return Cursor{open_, current_, eof_, maxRecId_, usedRecIds_, freeRecIdHint_};
}

void PersTable::RestoreRecords(std::size_t at, std::size_t removeCount, std::vector<PersRecord> records,
                               Cursor cursor) {
  // Replaces removeCount records from at onwards and puts back the cursor state passed in,
  // dropping any pending record; observers see a full reset. The cursor must fit the resulting
  // records.
  Announce([](TableObserver& o) { o.TableAboutToReset(); });
  pending_.reset();
  Records& stored = Own();
  const auto first = stored.begin() + static_cast<std::ptrdiff_t>(at);
  if (removeCount > 0) stored.erase(first, first + static_cast<std::ptrdiff_t>(removeCount));
  // Not even an empty range: the deque's insert of no elements in its middle
  // moves its elements onto themselves, which empties them.
  if (!records.empty()) {
    stored.insert(stored.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(records.begin()),
                    std::make_move_iterator(records.end()));
  }
  open_ = cursor.open;
  current_ = cursor.current;
  eof_ = cursor.eof;
  maxRecId_ = cursor.maxRecId;
  usedRecIds_ = std::move(cursor.usedRecIds);
  freeRecIdHint_ = cursor.freeRecIdHint;
  Report([](TableObserver& o) { o.TableReset(); });
}

// ---- display rows -------------------------------------------------------------

const PersRecord& PersTable::Row(std::size_t row) const {
  // With 3 stored records and a new one pending at 1, row 1 is the pending record, and rows 2 and
  // 3 are stored records 1 and 2. With an edit pending, the current row shows the edited values.
  if (pending_) {
    if (pending_->kind == TableState::Insert) {
      if (row == pending_->insertAt) return pending_->values;
      if (row > pending_->insertAt) return records_->at(row - 1);
    } else if (current_ && row == *current_) {
      return pending_->values;
    }
  }
  return records_->at(row);
}

std::optional<std::size_t> PersTable::CurrentRow() const {
  if (IsInserting()) return pending_->insertAt;
  return current_;
}

void PersTable::GoToRecId(std::int32_t recId) {
  if (!open_) return;
  const PersRecord* shown = CurrentRecord();
  // When the record is already shown, a pending change is left alone. Otherwise it is settled even
  // when the number is never found.
  if (shown && !(*shown)[0].isNull && (*shown)[0].number == recId) return;
  Settle();
  const auto found = std::find_if(records_->begin(), records_->end(), [recId](const PersRecord& r) {
    return !r[0].isNull && r[0].number == recId;
  });
  if (found == records_->end()) return;
  Announce();
  current_ = static_cast<std::size_t>(found - records_->begin());
  eof_ = false;
  Report([](TableObserver& o) { o.CurrentChanged(); });
}

// ---- copy ---------------------------------------------------------------------

void PersTable::CopyFrom(PersTable& source) {
  // Copying a table onto itself would only lose its records.
  if (&source == this) return;
  // The target's controls hear of the copy once, at its end, whatever the
  // copy did to them: closing, new fields, refilling.
  HeldNotifications targetHeld(*this);
  // The target's records go even when the source turns out to be closed.
  Close();
  if (source.FieldCount() == 0) return;
  Announce();  // the field list changes, even where the table was closed
  // The target keeps its own RecId and takes every other source field. marksModified is left at
  // its default.
  fields_.resize(1);
  for (const FieldDef& def : source.fields_) {
    if (SameFieldName(def.name, PersFieldName(kRecId))) continue;
    FieldDef copy;
    copy.name = def.name;
    copy.kind = def.kind;
    copy.size = def.size;
    copy.hidden = def.hidden;
    fields_.push_back(std::move(copy));
  }
  // From a closed source, the target ends closed, with the source's fields.
  if (!source.IsOpen()) return;

  // Where each source field lands here, by name and kind; -1 where nowhere.
  std::vector<int> targetOf;
  for (const FieldDef& def : source.fields_) {
    const int index = FieldIndex(def.name);
    // A field whose kind differs maps to -1 and its values are dropped. The source RecId maps to
    // index 0 by name.
    targetOf.push_back(index >= 0 && fields_[static_cast<std::size_t>(index)].kind == def.kind ? index : -1);
  }

  HeldNotifications sourceHeld(source);
  // Also settles a pending change of the source, so only stored records are copied.
  source.First();  // settles a pending change of the source
  Open();
  if (KeepsEveryRecId(source, targetOf)) {
    // Every record would be copied unchanged, its RecId included: the copy
    // shares them until either table changes.
    records_ = source.records_;
    // KeepsEveryRecId proved the numbers rise, so the last one is the highest.
    if (!records_->empty()) maxRecId_ = records_->back()[0].number;
  } else {
    AppendCopies(*source.records_, targetOf);
  }
  if (!records_->empty()) {
    // The cursors of both tables end on the last record. Under the holds, observers hear only the
    // final reset.
    current_ = records_->size() - 1;
    eof_ = false;
    source.current_ = source.records_->size() - 1;
  }
  source.eof_ = true;
}

bool PersTable::KeepsEveryRecId(const PersTable& source, const std::vector<int>& targetOf) const {
  // Sharing is allowed only where TakeRecId would keep every offered number: fields map one to
  // one, and RecIds are present and strictly rising above the target's maximum. Numbers 3, 5, 9
  // share; 5, 3 are copied and renumbered.
  if (!IsIdentity(targetOf, fields_.size())) return false;
  // The RecId rule keeps an offered number above every one issued so far;
  // the highest number of all is left to the rule's own bookkeeping.
  std::int32_t issued = maxRecId_;
  for (const PersRecord& record : *source.records_) {
    const FieldValue& recId = record[0];
    if (recId.isNull || recId.number <= issued || recId.number == kMaxId) return false;
    issued = recId.number;
  }
  return true;
}

void PersTable::AppendCopies(const Records& from, const std::vector<int>& targetOf) {
  Records& records = Own();
  // Each record is appended and posted as Append, a write of every field and
  // Post would do it, without the pending record in between.
  const bool sameFields = IsIdentity(targetOf, fields_.size());
  for (const PersRecord& record : from) {
    PersRecord copy;
    if (sameFields) {
      copy = record;
    } else {
      copy.resize(fields_.size());
      for (std::size_t i = 0; i < record.size(); ++i) {
        if (targetOf[i] >= 0) copy[static_cast<std::size_t>(targetOf[i])] = record[i];
      }
    }
    // Each number passes through TakeRecId: a source numbered 5, 3 gets 5 and 6. Nothing is
    // reported here, because CopyFrom holds notifications.
    const std::int32_t recId = TakeRecId(copy[0]);
    copy[0].isNull = false;
    copy[0].number = recId;
    records.push_back(std::move(copy));
  }
}

// ---- notifications ----------------------------------------------------------

void PersTable::Attach(TableObserver* observer) const { observers_.push_back(observer); }

void PersTable::Detach(TableObserver* observer) const {
  // Removes every entry of the observer; Attach doesn't check for duplicates.
  std::erase(observers_, observer);
}

// Holds nest: each HoldNotifications needs its own ReleaseNotifications.
void PersTable::HoldNotifications() { ++holdCount_; }

void PersTable::ReleaseNotifications() {
  // A release without a hold is ignored.
  if (holdCount_ == 0) return;
  // The closing TableReset is sent only when a change happened while held.
  if (--holdCount_ == 0 && changedWhileHeld_) {
    changedWhileHeld_ = false;
    Send([](TableObserver& o) { o.TableReset(); });
  }
}

template <typename Fn>
void PersTable::Announce(Fn&& fn) {
  // Unheld, the specific event is sent. Held, the first change sends one TableAboutToReset and
  // later ones send nothing.
  if (holdCount_ == 0) {
    Send(fn);
  } else {
    AnnounceHeldChange();
  }
}

void PersTable::Announce() {
  // For changes that announce nothing when unheld, such as cursor moves and value writes, but must
  // still start the held reset.
  if (holdCount_ > 0) AnnounceHeldChange();
}

void PersTable::AnnounceHeldChange() {
  if (changedWhileHeld_) return;
  changedWhileHeld_ = true;
  Send([](TableObserver& o) { o.TableAboutToReset(); });
}

template <typename Fn>
void PersTable::Report(Fn&& fn) {
  // Under a hold the reset announced with its first change ends with it.
  if (holdCount_ == 0) Send(fn);
}

template <typename Fn>
void PersTable::Send(Fn&& fn) {
  // An observer may detach others (or itself) while hearing; one detached
  // before its turn hears nothing more, as it may be gone already.
  const std::vector<TableObserver*> observers = observers_;
  for (TableObserver* observer : observers) {
    // Each observer is looked up again before its call, so one detached by an earlier observer is
    // skipped.
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) fn(*observer);
  }
}

}  // namespace tolvaro
