#include "session/roster_session.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "duel/duel_random.h"
#include "duel/duel_report.h"
#include "duel/duel_resolution.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "roster/roster_rules.h"
#include "rosterfile/roster_file.h"
#include "session/roster_history.h"
#include "session/roster_notices.h"
#include "sheet/memo_text.h"
#include "sheet/pers_sheet.h"

namespace tolvaro {
namespace {

PersTable& WithPersFields(PersTable& table) {
  AddPersFields(table);
  return table;
}

DuelSide SideOf(PersTable& list, const DuelChoice& choice) {
  return DuelSide{
      .List = list,
      .NoWeapon = choice.NoWeapon,
      .Disarm = choice.Disarm,
      .NoKill = choice.NoKill,
      .NoCripple = choice.NoCripple,
      .Bonus = choice.Bonus,
      .Amount = choice.Amount,
  };
}

// The pending change of the current character that the session's entries
// opened: the entries made in it, each with the record as it stood before
// it. It becomes steps of the history when it is closed.
struct OpenEdit {
  struct Entry {
    StepInfo info;
    PersRecord before;
  };
  std::size_t at = 0;
  bool newRecord = false;  // the record was not committed when the edit opened
  PersTable::Cursor cursorBefore;
  std::vector<Entry> entries;
};

}  // namespace

// What the session holds, and the steps its verbs share.
struct RosterSession::State {
  State();

  // Runs a verb, then tells the readers it is over, whether or not it failed.
  template <typename Verb>
  void Run(Verb&& verb);
  template <typename Write>
  void WriteField(int field, Write write);
  // The one place where an open edit closes: its pending change is
  // committed as the next move would commit it, and each of its entries
  // becomes a step. Every verb that moves, walks or replaces the roster
  // comes here first.
  void SafePoint();
  StepInfo StepOn(StepKind kind, int field = -1) const;
  std::string CurrentCharacter() const;

  PersTable mdPers{"mdPers"};
  PersTable mdBat1{"mdBat1"};
  PersTable mdBat2{"mdBat2"};
  RosterRules rules;
  DuelRandom random;
  std::string fileName;
  RosterHistory history;
  std::optional<OpenEdit> edit;
  RosterNotices notices;
  RosterView view;
};

RosterSession::State::State()
    : rules(WithPersFields(mdPers)), history(mdPers, fileName), notices(mdPers), view(mdPers, mdBat1, mdBat2, notices) {}

RosterSession::RosterSession() : state_(std::make_unique<State>()) {}

RosterSession::~RosterSession() = default;

const RosterView& RosterSession::View() const { return state_->view; }

const PersTable& RosterSession::Pers() const { return state_->mdPers; }

const PersTable& RosterSession::Bat(DuelList list) const {
  return list == DuelList::First ? state_->mdBat1 : state_->mdBat2;
}

const DuelRandom& RosterSession::Random() const { return state_->random; }

const std::string& RosterSession::FileName() const { return state_->fileName; }

template <typename Verb>
void RosterSession::State::Run(Verb&& verb) {
  try {
    std::forward<Verb>(verb)();
  } catch (...) {
    notices.VerbDone();
    throw;
  }
  notices.VerbDone();
}

std::string RosterSession::State::CurrentCharacter() const {
  std::string name = ValueAsString(FieldKind::Text, mdPers.CurrentValue(kName));
  if (name.empty()) name = ValueAsString(FieldKind::Text, mdPers.CurrentValue(kLogin));
  return name;
}

StepInfo RosterSession::State::StepOn(StepKind kind, int field) const {
  StepInfo info;
  info.kind = kind;
  info.field = field;
  info.character = CurrentCharacter();
  return info;
}

void RosterSession::State::SafePoint() {
  if (!edit) return;
  OpenEdit closed = std::move(*edit);
  edit.reset();
  mdPers.Settle();  // commits a changed record; an untouched change goes as the table's rules say
  const PersTable::Cursor after = mdPers.CursorNow();
  for (std::size_t i = 0; i < closed.entries.size(); ++i) {
    OpenEdit::Entry& entry = closed.entries[i];
    // The first entry into a record not committed before made it a record
    // of the roster; every other entry changed a record that was there.
    const bool made = i == 0 && closed.newRecord;
    std::vector<PersRecord> removed;
    if (!made) removed.push_back(std::move(entry.before));
    history.AddRecordsStep(std::move(entry.info), closed.at, std::move(removed), 1,
                           i == 0 ? closed.cursorBefore : after, after);
  }
}

void RosterSession::NewCharacter() {
  State& s = *state_;
  s.Run([&s] {
    s.SafePoint();
    const PersTable::Cursor before = s.mdPers.CursorNow();
    s.rules.NewPers();
    s.history.AddRecordsStep(s.StepOn(StepKind::NewCharacter), *s.mdPers.CurrentRow(), {}, 1, before,
                             s.mdPers.CursorNow());
  });
}

void RosterSession::DeleteCharacter() {
  State& s = *state_;
  s.Run([&s] {
    PersTable& pers = s.mdPers;
    if (pers.RecordCount() == 0 || pers.State() == TableState::Insert) {
      s.rules.DeletePers();  // nothing, or a pending new record dropped: no record goes
      if (s.edit && pers.State() == TableState::Browse) s.edit.reset();  // its entries went with the record
      return;
    }
    // The character goes as the user left it: its entries are steps before
    // the delete, which undoing the delete gives back.
    s.SafePoint();
    const StepInfo info = s.StepOn(StepKind::DeleteCharacter);
    const PersTable::Cursor before = pers.CursorNow();
    const std::size_t at = *pers.CurrentRow();
    std::vector<PersRecord> removed{pers.Record(at)};
    s.rules.DeletePers();
    s.history.AddRecordsStep(info, at, std::move(removed), 0, before, pers.CursorNow());
  });
}

template <typename Write>
void RosterSession::State::WriteField(int field, Write write) {
  if (!mdPers.IsOpen() || mdPers.CurrentRecord() == nullptr) return;
  if (!edit) {
    edit.emplace();
    edit->at = *mdPers.CurrentRow();
    edit->newRecord = mdPers.State() == TableState::Insert;
    edit->cursorBefore = mdPers.CursorNow();
  }
  // Named after the character as it was before the entry.
  OpenEdit::Entry entry{StepOn(StepKind::EditField, field), *mdPers.CurrentRecord()};
  const auto keep = [&] {
    if (*mdPers.CurrentRecord() != entry.before) edit->entries.push_back(std::move(entry));
  };
  try {
    write();
  } catch (...) {
    keep();  // a value the change rule refused after storing it stays, as a step
    throw;
  }
  keep();
}

void RosterSession::SetField(int field, std::string_view text) {
  State& s = *state_;
  s.Run([&] { s.WriteField(field, [&] { s.rules.SetField(field, text); }); });
}

void RosterSession::SetField(int field, double number) {
  State& s = *state_;
  s.Run([&] { s.WriteField(field, [&] { s.rules.SetField(field, number); }); });
}

void RosterSession::Load(const std::string& fileName) {
  State& s = *state_;
  s.Run([&] {
    std::unique_ptr<PersTable> loaded = ReadRoster(s.mdPers, fileName);
    if (!loaded) return;  // no file of that name: nothing changes
    s.SafePoint();
    s.mdPers.SwapContent(*loaded);
    StepInfo info;
    info.kind = StepKind::Load;
    info.fileName = fileName;
    s.history.AddLoadStep(std::move(info), std::move(loaded), std::exchange(s.fileName, fileName));
  });
}

void RosterSession::Save(const std::string& fileName) {
  State& s = *state_;
  s.Run([&] {
    // The save's walk commits a pending change once it has found characters
    // to save; committed here first, its entries are steps like any other.
    if (s.mdPers.RecordCount() > 0) s.SafePoint();
    SaveRoster(s.mdPers, fileName);
    s.fileName = fileName;
  });
}

void RosterSession::ChooseCharacter(std::int32_t recId) {
  State& s = *state_;
  s.Run([&] {
    // Choosing the row already current moves nothing and settles nothing.
    const FieldValue& current = s.mdPers.CurrentValue(kRecId);
    if (!current.isNull && current.number == recId) return;
    s.SafePoint();
    s.mdPers.GoToRecId(recId);
  });
}

void RosterSession::ChooseDuelCharacter(DuelList list, std::int32_t recId) {
  (list == DuelList::First ? state_->mdBat1 : state_->mdBat2).GoToRecId(recId);
}

void RosterSession::RefillDuelLists() {
  State& s = *state_;
  s.Run([&s] {
    if (!s.mdPers.IsOpen()) return;
    s.SafePoint();
    s.mdBat1.CopyFrom(s.mdPers);
    // The second list copies the first, which holds what a copy of the roster
    // would hold, its RecIds rising as the copy renumbered them: the copy
    // keeps them, and the two lists share their records.
    s.mdBat2.CopyFrom(s.mdBat1);
    s.notices.DuelListsRefilled();
  });
}

std::string RosterSession::DuelReportText(const DuelChoice& first, const DuelChoice& second) {
  State& s = *state_;
  const DuelOutcome outcome = ResolveDuel(SideOf(s.mdBat1, first), SideOf(s.mdBat2, second), s.random);
  const char* name = PersFieldName(kName);
  return MemoText(DuelReport(outcome, s.mdBat1.FieldByName(name).AsString(), s.mdBat2.FieldByName(name).AsString()));
}

std::string RosterSession::SheetText() { return MemoText(PersSheetLines(state_->mdBat1)); }

const StepInfo* RosterSession::NextUndo() const {
  const State& s = *state_;
  if (s.edit && !s.edit->entries.empty()) return &s.edit->entries.back().info;
  return s.history.NextUndo();
}

const StepInfo* RosterSession::NextRedo() const {
  const State& s = *state_;
  // An entry made since the last step taken back cuts the redo off.
  if (s.edit && !s.edit->entries.empty()) return nullptr;
  return s.history.NextRedo();
}

void RosterSession::Undo() {
  State& s = *state_;
  s.Run([&s] {
    s.SafePoint();
    s.history.Undo();
  });
}

void RosterSession::Redo() {
  State& s = *state_;
  s.Run([&s] {
    s.SafePoint();
    s.history.Redo();
  });
}

}  // namespace tolvaro
