#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "roster/pers_table.h"

namespace tolvaro {

// What a step of the user did to the roster, for naming it in a menu.
enum class StepKind { NewCharacter, DeleteCharacter, EditField, Load };

struct StepInfo {
  StepKind kind = StepKind::EditField;
  int field = -1;         // EditField: the field written
  std::string character;  // DeleteCharacter, EditField: the character's name, or its player's
  std::string fileName;   // Load: the file as the user chose it

  friend bool operator==(const StepInfo&, const StepInfo&) = default;
};

// The steps of the user on one table that can be taken back and done again.
// A step is either a run of records replaced at one place (a new character,
// a delete, an edit) with the cursor before and after it, or a whole content
// swapped (a load). Undoing puts back exactly the records, RecId values,
// cursor and numbering as they were before the step; redoing, as they were
// after it.
//
// The history is bounded by the memory its steps hold: once they hold more
// than the limit, the oldest go; the newest step is kept whatever it holds.
class RosterHistory {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{256} << 20;

  explicit RosterHistory(PersTable& table, std::size_t limitBytes = kDefaultLimit);

  // Records a change of records at position at: removed were there before
  // it, with the cursor before; the insertedCount records from at are there
  // now. REQUIRES: no change is pending in the table.
  void AddRecordsStep(StepInfo info, std::size_t at, std::vector<PersRecord> removed, std::size_t insertedCount,
                      PersTable::Cursor before);
  // Records a load: previous holds the content the table held before it.
  void AddLoadStep(StepInfo info, std::unique_ptr<PersTable> previous);

  const StepInfo* NextUndo() const;
  const StepInfo* NextRedo() const;
  // Takes back the newest step, or does again the one taken back last; false
  // when there is none. REQUIRES: no change is pending in the table.
  bool Undo();
  bool Redo();

  std::size_t Bytes() const { return bytes_; }
  std::size_t UndoCount() const { return done_.size(); }
  std::size_t RedoCount() const { return undone_.size(); }

 private:
  struct Step {
    StepInfo info;
    std::size_t at = 0;
    // Seen from the side the table is on: what turning the step about puts
    // back, and how many records it takes away at the step's place.
    std::vector<PersRecord> gone;
    std::size_t thereCount = 0;
    PersTable::Cursor cursorGone;
    std::unique_ptr<PersTable> other;  // a load: the content swapped with the table's
    std::size_t bytes = 0;
  };

  void Push(Step step);
  // Turns the step about: the table gets what it held on the other side.
  void Apply(Step& step);
  void Trim();

  PersTable& table_;
  std::size_t limit_;
  std::vector<Step> done_;    // oldest first
  std::vector<Step> undone_;  // the next to redo last
  std::size_t bytes_ = 0;
};

}  // namespace tolvaro
