/*
 * Passes the roster table's change notices, and the session's own verb and duel-list notices, on
 * to each attached RosterObserver. The object registers with the table when built and unregisters
 * when destroyed, so the table must still exist at that point. Every notice goes through Send.
 */
#include "session/roster_notices.h"

#include <algorithm>

namespace tolvaro {

RosterNotices::RosterNotices(const PersTable& pers) : pers_(pers) { pers_.Attach(this); }

RosterNotices::~RosterNotices() { pers_.Detach(this); }

void RosterNotices::Attach(RosterObserver* observer) { observers_.push_back(observer); }

// std::erase drops every occurrence of the pointer, so one Detach undoes any number of Attach
// calls for it.
void RosterNotices::Detach(RosterObserver* observer) { std::erase(observers_, observer); }

template <typename Fn>
void RosterNotices::Send(Fn&& fn) {
  // Iterating a copy keeps the loop valid when a call attaches or detaches; an observer attached
  // during a send misses that notice.
  const std::vector<RosterObserver*> observers = observers_;
  for (RosterObserver* observer : observers) {
    // Skips an observer that an earlier one detached during this same send.
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) fn(*observer);
  }
}

void RosterNotices::VerbDone() {
  Send([](RosterObserver& o) { o.VerbDone(); });
}

void RosterNotices::DuelListsRefilled() {
  Send([](RosterObserver& o) { o.DuelListsRefilled(); });
}

void RosterNotices::TableAboutToReset() {
  Send([](RosterObserver& o) { o.AboutToReset(); });
}

void RosterNotices::TableReset() {
  Send([](RosterObserver& o) { o.Reset(); });
}

void RosterNotices::RowAboutToBeInserted(std::size_t row) {
  Send([row](RosterObserver& o) { o.RowAboutToBeInserted(row); });
}

void RosterNotices::RowInserted(std::size_t row) {
  Send([row](RosterObserver& o) { o.RowInserted(row); });
}

void RosterNotices::RowAboutToBeRemoved(std::size_t row) {
  Send([row](RosterObserver& o) { o.RowAboutToBeRemoved(row); });
}

void RosterNotices::RowRemoved(std::size_t row) {
  Send([row](RosterObserver& o) { o.RowRemoved(row); });
}

void RosterNotices::RowChanged(std::size_t row) {
  Send([row](RosterObserver& o) { o.RowChanged(row); });
}

void RosterNotices::FieldChanged(int field) {
  Send([field](RosterObserver& o) { o.FieldChanged(field); });
}

void RosterNotices::CurrentChanged() {
  Send([](RosterObserver& o) { o.CurrentChanged(); });
}

}  // namespace tolvaro
