#pragma once

#include <vector>

#include "roster/pers_table.h"
#include "roster/table_observer.h"
#include "session/roster_observer.h"

namespace tolvaro {

// The session's notices to the readers of the roster: what the roster table
// tells of its changes, passed on as it comes, and what the session tells of
// its verbs and the duel lists.
class RosterNotices : private TableObserver {
 public:
  explicit RosterNotices(const PersTable& pers);
  ~RosterNotices() override;
  RosterNotices(const RosterNotices&) = delete;
  RosterNotices& operator=(const RosterNotices&) = delete;

  void Attach(RosterObserver* observer);
  void Detach(RosterObserver* observer);

  void VerbDone();
  void DuelListsRefilled();

 private:
  void TableAboutToReset() override;
  void TableReset() override;
  void RowAboutToBeInserted(std::size_t row) override;
  void RowInserted(std::size_t row) override;
  void RowAboutToBeRemoved(std::size_t row) override;
  void RowRemoved(std::size_t row) override;
  void RowChanged(std::size_t row) override;
  void FieldChanged(int field) override;
  void CurrentChanged() override;

  // Tells every observer attached now that is still attached when its turn
  // comes: one may detach others (or itself) while it hears.
  template <typename Fn>
  void Send(Fn&& fn);

  const PersTable& pers_;
  std::vector<RosterObserver*> observers_;
};

}  // namespace tolvaro
