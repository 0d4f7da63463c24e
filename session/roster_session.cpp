#include "session/roster_session.h"

#include "roster/held_notifications.h"
#include "roster/pers_record.h"
#include "rosterfile/roster_file.h"

namespace tolvaro {
namespace {

PersTable& WithPersFields(PersTable& table) {
  AddPersFields(table);
  return table;
}

}  // namespace

RosterSession::RosterSession() : rules(WithPersFields(mdPers)) {}

void RosterSession::RefillDuelLists() {
  if (!mdPers.IsOpen()) return;
  mdBat1.CopyFrom(mdPers);
  mdBat2.CopyFrom(mdPers);
}

void RosterSession::LoadRoster(const std::string& fileName) {
  HeldNotifications held(mdPers);
  tolvaro::LoadRoster(mdPers, fileName);
}

}  // namespace tolvaro
