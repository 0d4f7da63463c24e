#pragma once

#include <string>

#include "duel/duel_random.h"
#include "roster/pers_roster.h"
#include "roster/pers_table.h"

namespace tolvaro {

// The open roster of one run with everything that works on it: the roster
// mdPers with its rules (which hold SuppressRecalc), the duel lists mdBat1
// and mdBat2, and the duel's one random source. It starts as the tool does:
// the roster closed with the character fields and no records, the lists
// closed without them, the flag lowered, the random source at its start.
// The window and its controls work on it, so it must outlive them.
class RosterSession {
 public:
  RosterSession();
  RosterSession(const RosterSession&) = delete;
  RosterSession& operator=(const RosterSession&) = delete;

  PersTable mdPers{"mdPers"};
  PersTable mdBat1{"mdBat1"};
  PersTable mdBat2{"mdBat2"};
  PersRoster rules;
  DuelRandom random;

  // Entering the duel page: while the roster is open, mdBat1 and then mdBat2
  // become copies of it (each copy settles a pending roster change and walks
  // the roster to its last record); otherwise nothing changes.
  void RefillDuelLists();

  // "Загрузить" after its dialog: the roster replaced by the records of
  // fileName (LoadRoster), its controls told once, at the end. The caller
  // raises SuppressRecalc.
  void LoadRoster(const std::string& fileName);
};

}  // namespace tolvaro
