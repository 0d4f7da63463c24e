/*
 * Keeps the undo and redo stacks of a roster table. Each step holds what applying it puts back:
 * either a run of records with a cursor, or a whole table with its file name. Applying a step
 * swaps that content with the table's, so the same step then reverses what it just did and moves
 * to the other stack. Each step carries an estimate of its memory, and the oldest done steps are
 * dropped while the total is over the limit.
 */
#include "session/roster_history.h"

#include <utility>

namespace tolvaro {
namespace {

std::size_t RecordBytes(const PersRecord& record) {
  // Counts the record's slots and each text by capacity, not size, since capacity is what stays
  // allocated.
  std::size_t bytes = sizeof(PersRecord) + record.capacity() * sizeof(FieldValue);
  for (const FieldValue& value : record) bytes += value.text.capacity();
  return bytes;
}

std::size_t RecordsBytes(const std::vector<PersRecord>& records) {
  std::size_t bytes = 0;
  for (const PersRecord& record : records) bytes += RecordBytes(record);
  return bytes;
}

std::size_t TableBytes(const PersTable& table) {
  std::size_t bytes = sizeof(PersTable);
  for (std::size_t row = 0; row < table.RowCount(); ++row) bytes += RecordBytes(table.Row(row));
  return bytes;
}

}  // namespace

RosterHistory::RosterHistory(PersTable& table, std::string& fileName, std::size_t limitBytes)
    : table_(table), fileName_(fileName), limit_(limitBytes) {}

void RosterHistory::AddRecordsStep(StepInfo info, std::size_t at, std::vector<PersRecord> removed,
                                   std::size_t insertedCount, PersTable::Cursor before, PersTable::Cursor after) {
  Step step;
  step.info = std::move(info);
  step.at = at;
  step.gone = std::move(removed);
  step.thereCount = insertedCount;
  step.cursorGone = std::move(before);
  step.cursorThere = std::move(after);
  step.bytes = sizeof(Step) + RecordsBytes(step.gone);
  Push(std::move(step));
}

void RosterHistory::AddLoadStep(StepInfo info, std::unique_ptr<PersTable> previous, std::string previousFile) {
  Step step;
  step.info = std::move(info);
  step.bytes = sizeof(Step) + TableBytes(*previous);
  step.other = std::move(previous);
  step.otherFile = std::move(previousFile);
  Push(std::move(step));
}

void RosterHistory::Push(Step step) {
  // A new step leaves no way back to the undone ones, so they go first and their bytes leave the
  // total.
  for (const Step& dropped : undone_) bytes_ -= dropped.bytes;
  undone_.clear();
  bytes_ += step.bytes;
  done_.push_back(std::move(step));
  Trim();
}

const StepInfo* RosterHistory::NextUndo() const { return done_.empty() ? nullptr : &done_.back().info; }

const StepInfo* RosterHistory::NextRedo() const { return undone_.empty() ? nullptr : &undone_.back().info; }

bool RosterHistory::Undo() {
  if (done_.empty()) return false;
  Apply(done_.back());
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return true;
}

bool RosterHistory::Redo() {
  if (undone_.empty()) return false;
  Apply(undone_.back());
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  Trim();
  return true;
}

void RosterHistory::Apply(Step& step) {
  // The step leaves the total with its old bytes and comes back with new ones, since after the
  // swap it holds other content.
  bytes_ -= step.bytes;
  if (step.other) {
    table_.SwapContent(*step.other);
    std::swap(fileName_, step.otherFile);
    step.bytes = sizeof(Step) + TableBytes(*step.other);
  } else {
    // The thereCount records now at at become the new gone, and the old gone go back in their
    // place with cursorGone. A step that took out 2 records and put in 3 at row 5 copies rows 5 to
    // 7 and restores the 2; its thereCount is then 2.
    std::vector<PersRecord> there;
    there.reserve(step.thereCount);
    for (std::size_t row = step.at; row < step.at + step.thereCount; ++row) there.push_back(table_.Record(row));
    const std::size_t goneCount = step.gone.size();
    table_.RestoreRecords(step.at, step.thereCount, std::exchange(step.gone, std::move(there)), step.cursorGone);
    step.thereCount = goneCount;
    // The cursors swap too, so the next Apply restores the other one.
    std::swap(step.cursorGone, step.cursorThere);
    step.bytes = sizeof(Step) + RecordsBytes(step.gone);
  }
  bytes_ += step.bytes;
}

void RosterHistory::Trim() {
  // The newest done step stays even when it alone is over the limit, so the latest change can
  // still be undone; undone steps are not trimmed here.
  while (bytes_ > limit_ && done_.size() > 1) {
    bytes_ -= done_.front().bytes;
    done_.pop_front();
  }
}

}  // namespace tolvaro
