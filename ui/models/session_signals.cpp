/*
 * Relays the roster view's VerbDone and DuelListsRefilled notices as signals for as long as it
 * exists.
 */
#include "ui/models/session_signals.h"

namespace tolvaro::ui {

SessionSignals::SessionSignals(const tolvaro::RosterView& roster, QObject* parent) : QObject(parent), roster_(roster) {
  roster_.Attach(this);
}

SessionSignals::~SessionSignals() { roster_.Detach(this); }

}  // namespace tolvaro::ui
