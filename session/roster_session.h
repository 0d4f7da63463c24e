#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "duel/duel_random.h"
#include "roster/roster_rules.h"
#include "roster/pers_table.h"
#include "session/roster_history.h"

namespace tolvaro {

enum class DuelList { First, Second };

// One side's inputs of a duel as the duel page sets them; the side's
// character is the current record of its list.
struct DuelChoice {
  bool NoWeapon = false;
  bool Disarm = false;
  bool NoKill = false;
  bool NoCripple = false;
  std::int32_t Bonus = 0;
  std::int32_t Amount = 1;
};

// The open roster of one run: the roster mdPers with its rules and its
// history of steps, the duel lists mdBat1 and mdBat2, and the duel's one
// random source. It starts as the tool does: the roster closed with the
// character fields and no records, the lists closed without them, the random
// source at its start.
//
// It is the one way into the roster: the window calls its verbs and reads
// the tables through it. Every verb that changes the roster's records is one
// step of the history, which Undo takes back and Redo does again; a verb
// that fails adds no step. The window and its controls work on the session,
// so it must outlive them.
class RosterSession {
 public:
  RosterSession();
  RosterSession(const RosterSession&) = delete;
  RosterSession& operator=(const RosterSession&) = delete;

  const PersTable& Pers() const { return mdPers; }
  const PersTable& Bat(DuelList list) const { return list == DuelList::First ? mdBat1 : mdBat2; }
  const DuelRandom& Random() const { return random; }

  // "Новый" and "Удалить" (nothing without a character to delete).
  void NewCharacter();
  void DeleteCharacter();

  // An editor's value for a field of the current character, written with the
  // derived values that the change rule computes from it; the change stays
  // pending as the table's rules say, and becomes a step once committed (by
  // a move, a new character, a save, the duel page, or Undo). Nothing
  // without a current character. A value that the field or the rule refuses
  // fails as the table says, what was written staying pending.
  void SetField(int field, std::string_view text);
  void SetField(int field, double number);

  // "Загрузить" and "Сохранить" after their dialogs; fileName in the file
  // system's encoding.
  void Load(const std::string& fileName);
  void Save(const std::string& fileName);

  // A grid chose the character with this RecId.
  void ChooseCharacter(std::int32_t recId);
  void ChooseDuelCharacter(DuelList list, std::int32_t recId);

  // Entering the duel page: while the roster is open, mdBat1 and then mdBat2
  // become copies of it; otherwise nothing changes.
  void RefillDuelLists();

  // "Результат боя": the report lines of a duel between the current
  // characters of the two lists. "Таблица 1го персонажа": the sheet of the
  // first list's current character.
  std::vector<std::string> Duel(const DuelChoice& first, const DuelChoice& second);
  std::vector<std::string> Sheet();

  // The steps that Undo and Redo would take; null when there is none. A
  // pending change is the next to undo, and leaves nothing to redo, since
  // committing it will cut the redo off.
  const StepInfo* NextUndo() const;
  const StepInfo* NextRedo() const;
  void Undo();
  void Redo();

 private:
  template <typename Write>
  void WriteField(int field, Write write);
  // A modified pending change is committed as the next move would commit
  // it, as a step of its own.
  void CommitPending();
  StepInfo StepOn(StepKind kind, int field = -1) const;
  std::string CurrentCharacter() const;

  PersTable mdPers{"mdPers"};
  PersTable mdBat1{"mdBat1"};
  PersTable mdBat2{"mdBat2"};
  RosterRules rules;
  DuelRandom random;
  RosterHistory history_;
  StepInfo pendingInfo_;  // the step that committing the pending change makes
};

}  // namespace tolvaro
