#pragma once

#include <QObject>

#include "session/roster_observer.h"
#include "session/roster_view.h"

namespace tolvaro::ui {

// The session's notices that concern a whole page rather than one value, as
// signals.
class SessionSignals : public QObject, private tolvaro::RosterObserver {
  Q_OBJECT

 public:
  // The view outlives the relay.
  explicit SessionSignals(const tolvaro::RosterView& roster, QObject* parent = nullptr);
  ~SessionSignals() override;

 signals:
  // A verb of the session is over: the roster may be read, and its verbs
  // called, again.
  void VerbOver();
  // The duel lists are new copies of the roster.
  void ListsRefilled();

 private:
  void VerbDone() override { emit VerbOver(); }
  void DuelListsRefilled() override { emit ListsRefilled(); }

  const tolvaro::RosterView& roster_;
};

}  // namespace tolvaro::ui
