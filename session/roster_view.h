#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "session/duel_choice.h"
#include "session/duel_list_snapshot.h"
#include "session/roster_value.h"

namespace tolvaro {

class PersTable;
class RosterObserver;
class RosterNotices;

// The roster of the session as the window reads it, and nothing more: the
// characters as rows with their values, the current one, whether it holds an
// entry not yet committed, the duel lists as snapshots, and notices of every
// change. No call here changes anything, and nothing reached through it can.
class RosterView {
 public:
  RosterView(const PersTable& pers, const PersTable& bat1, const PersTable& bat2, RosterNotices& notices);
  RosterView(const RosterView&) = delete;
  RosterView& operator=(const RosterView&) = delete;

  bool IsOpen() const;
  // Display rows: the committed characters in order, a new character not yet
  // committed at its place.
  std::size_t RowCount() const;
  std::optional<std::size_t> CurrentRow() const;
  // Whether the open roster has a current character to show and edit.
  bool HasCurrent() const;
  std::int32_t RecIdAt(std::size_t row) const;
  RosterValue Value(std::size_t row, int field) const;
  // A value of the current character; null without one.
  RosterValue Current(int field) const;
  // Whether the current character holds a change that the next move
  // commits.
  bool HasPendingChange() const;

  // What a character field keeps: text, and how many characters of it.
  static bool IsText(int field);
  static int TextLimit(int field);

  // The duel list as its last refill left it, its current character as the
  // user chose it since.
  DuelListSnapshot DuelListNow(DuelList list) const;

  // Observers hear of every change until they detach; an observer must
  // detach before it goes.
  void Attach(RosterObserver* observer) const;
  void Detach(RosterObserver* observer) const;

 private:
  const PersTable& pers_;
  const PersTable& bat1_;
  const PersTable& bat2_;
  RosterNotices& notices_;
};

}  // namespace tolvaro
