#pragma once

#include <cstddef>

namespace tolvaro {

// What a reader of the roster hears from the session. Rows are display rows:
// the committed characters in order, with a new character that is not
// committed yet shown at its place.
//
// A change of the rows or of the whole roster comes in a pair: the first call
// arrives while the roster still stands as before, the second once the change
// is made, and nothing else comes between the two:
//   RowAboutToBeInserted(row) ... RowInserted(row)
//   RowAboutToBeRemoved(row)  ... RowRemoved(row)
//   AboutToReset()            ... Reset()
// After a reset (an open, a load, a step taken back) a reader rereads
// everything. RowChanged, FieldChanged and CurrentChanged follow a change
// already made. No observer may call the session between the two calls of a
// pair, nor from any of these calls.
//
// VerbDone comes once a verb of the session is over, whether it succeeded or
// failed: the roster stands as the verb left it, its step (if any) recorded.
// An observer may call the session's verbs from there. DuelListsRefilled
// comes once the duel lists are new copies of the roster.
class RosterObserver {
 public:
  virtual ~RosterObserver() = default;

  virtual void AboutToReset() {}
  virtual void Reset() {}
  virtual void RowAboutToBeInserted(std::size_t) {}
  virtual void RowInserted(std::size_t) {}
  virtual void RowAboutToBeRemoved(std::size_t) {}
  virtual void RowRemoved(std::size_t) {}
  // Some value of the row changed (a commit, a dropped change, a write).
  virtual void RowChanged(std::size_t) {}
  // A field of the current character was written; follows the RowChanged of
  // its row.
  virtual void FieldChanged(int) {}
  virtual void CurrentChanged() {}
  virtual void VerbDone() {}
  virtual void DuelListsRefilled() {}
};

}  // namespace tolvaro
