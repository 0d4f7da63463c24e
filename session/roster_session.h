#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "session/duel_choice.h"
#include "session/roster_view.h"
#include "session/step_info.h"

namespace tolvaro {

class DuelRandom;
class PersTable;

// The open roster of one run: the roster mdPers with its rules and its
// history of steps, the roster's own file, the duel lists mdBat1 and mdBat2,
// and the duel's one random source. It starts as the tool does: the roster
// closed with the character fields and no records, the lists closed without
// them, the random source at its start.
//
// It is the one way into the roster: the window calls its verbs and reads
// through View(), which cannot write. Every verb that changes the roster's
// records is a step of the history, which Undo takes back and Redo does
// again; each entry an editor finishes is a step of its own, named by its
// field. A verb that fails adds no step. The window and its controls work on
// the session, so it must outlive them.
class RosterSession {
 public:
  RosterSession();
  ~RosterSession();
  RosterSession(const RosterSession&) = delete;
  RosterSession& operator=(const RosterSession&) = delete;

  const RosterView& View() const;
  // The tables themselves, for core code and tests; the window reads View().
  const PersTable& Pers() const;
  const PersTable& Bat(DuelList list) const;
  const DuelRandom& Random() const;

  // "Новый" and "Удалить" (nothing without a character to delete).
  void NewCharacter();
  void DeleteCharacter();

  // An entry finished in an editor: the value (Windows-1251 text, or a
  // number) written into a field of the current character with the derived
  // values that the change rule computes from it. The change stays pending
  // as the table's rules say, until the next move commits it; the entry is a
  // step of its own at once. Nothing without a current character. A value
  // that the field or the rule refuses fails as the table says, what was
  // written staying pending (and a step, where it changed anything).
  void SetField(int field, std::string_view text);
  void SetField(int field, double number);

  // "Загрузить" and "Сохранить" after their dialogs; fileName in the file
  // system's encoding. Either makes the file the roster's own.
  void Load(const std::string& fileName);
  void Save(const std::string& fileName);
  // The roster's own file: the one last loaded or saved, whichever came
  // later (a load taken back gives back the file before it); empty for none.
  const std::string& FileName() const;

  // A grid chose the character with this RecId.
  void ChooseCharacter(std::int32_t recId);
  void ChooseDuelCharacter(DuelList list, std::int32_t recId);

  // Entering the duel page: while the roster is open, mdBat1 and then mdBat2
  // become copies of it; otherwise nothing changes.
  void RefillDuelLists();

  // "Результат боя": the report of a duel between the current characters of
  // the two lists. "Таблица 1го персонажа": the sheet of the first list's
  // current character. Each as the memo's text: Windows-1251 lines, each
  // ended by CR LF.
  std::string DuelReportText(const DuelChoice& first, const DuelChoice& second);
  std::string SheetText();

  // The steps that Undo and Redo would take; null when there is none.
  const StepInfo* NextUndo() const;
  const StepInfo* NextRedo() const;
  void Undo();
  void Redo();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tolvaro
