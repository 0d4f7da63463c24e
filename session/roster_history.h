#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "roster/pers_table.h"
#include "session/step_info.h"

namespace tolvaro {

// The steps of the user on one table that can be taken back and done again.
// A step is either a run of records replaced at one place (a new character,
// a delete, an entry) with the cursor before and after it, or a whole
// content swapped (a load), with the roster's own file: the file last loaded
// or saved, which the session keeps in the string the history is given. Undoing puts back
// exactly the records, RecId values, cursor and numbering as they were before
// the step; redoing, as they were after it.
//
// The history is bounded by the memory its steps hold: once they hold more
// than the limit, the oldest go, each in constant time; the newest step is
// kept whatever it holds.
class RosterHistory {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{256} << 20;

  RosterHistory(PersTable& table, std::string& fileName, std::size_t limitBytes = kDefaultLimit);

  // Records a change of records at position at: removed were there before
  // it, with the cursor before; the insertedCount records from at are there
  // now, with the cursor after. REQUIRES: no change is pending in the table.
  void AddRecordsStep(StepInfo info, std::size_t at, std::vector<PersRecord> removed, std::size_t insertedCount,
                      PersTable::Cursor before, PersTable::Cursor after);
  // Records a load: previous holds the content the table held before it,
  // previousFile the roster's own file then.
  void AddLoadStep(StepInfo info, std::unique_ptr<PersTable> previous, std::string previousFile);

  const StepInfo* NextUndo() const;
  const StepInfo* NextRedo() const;
  // Takes back the newest step, or does again the one taken back last; false
  // when there is none. REQUIRES: no change is pending in the table.
  bool Undo();
  bool Redo();

  std::size_t Bytes() const { return bytes_; }
  std::size_t UndoCount() const { return done_.size(); }

 private:
  struct Step {
    StepInfo info;
    std::size_t at = 0;
    // Seen from the side the table is on: what turning the step about puts
    // back, how many records it takes away at the step's place, and where
    // the table stands on each side.
    std::vector<PersRecord> gone;
    std::size_t thereCount = 0;
    PersTable::Cursor cursorGone;
    PersTable::Cursor cursorThere;
    std::unique_ptr<PersTable> other;  // a load: the content swapped with the table's
    std::string otherFile;  // a load: the roster's own file on the other side
    std::size_t bytes = 0;
  };

  void Push(Step step);
  // Turns the step about: the table gets what it held on the other side.
  void Apply(Step& step);
  void Trim();

  PersTable& table_;
  std::string& fileName_;
  std::size_t limit_;
  std::deque<Step> done_;    // oldest first
  std::vector<Step> undone_;  // the next to redo last
  std::size_t bytes_ = 0;
};

}  // namespace tolvaro
