#include "session/roster_session.h"

#include <memory>
#include <utility>

#include "duel/duel_report.h"
#include "duel/duel_resolution.h"
#include "roster/pers_record.h"
#include "rosterfile/roster_file.h"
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

}  // namespace

RosterSession::RosterSession() : rules(WithPersFields(mdPers)), history_(mdPers) {}

std::string RosterSession::CurrentCharacter() const {
  std::string name = ValueAsString(FieldKind::Text, mdPers.CurrentValue(kName));
  if (name.empty()) name = ValueAsString(FieldKind::Text, mdPers.CurrentValue(kLogin));
  return name;
}

StepInfo RosterSession::StepOn(StepKind kind, int field) const {
  StepInfo info;
  info.kind = kind;
  info.field = field;
  info.character = CurrentCharacter();
  return info;
}

void RosterSession::CommitPending() {
  if (!mdPers.Modified()) return;  // an untouched change goes as the table's own rules say
  const bool inserting = mdPers.State() == TableState::Insert;
  const PersTable::Cursor before = mdPers.CursorNow();
  const std::size_t at = *mdPers.CurrentRow();
  std::vector<PersRecord> removed;
  if (!inserting) removed.push_back(mdPers.Record(at));
  mdPers.Settle();
  if (!inserting && removed.front() == mdPers.Record(at)) return;  // the same values again: no change
  history_.AddRecordsStep(pendingInfo_, at, std::move(removed), 1, before);
}

void RosterSession::NewCharacter() {
  CommitPending();
  const PersTable::Cursor before = mdPers.CursorNow();
  rules.NewPers();
  history_.AddRecordsStep(StepOn(StepKind::NewCharacter), *mdPers.CurrentRow(), {}, 1, before);
}

void RosterSession::DeleteCharacter() {
  if (mdPers.RecordCount() == 0 || mdPers.State() == TableState::Insert) {
    rules.DeletePers();  // nothing, or a pending new record dropped: no record goes
    return;
  }
  // An edit of the character is kept as a step of its own before it goes, so
  // that undoing the delete gives back the character as the user left it.
  CommitPending();
  const StepInfo info = StepOn(StepKind::DeleteCharacter);
  const PersTable::Cursor before = mdPers.CursorNow();
  const std::size_t at = *mdPers.CurrentRow();
  std::vector<PersRecord> removed{mdPers.Record(at)};
  rules.DeletePers();
  history_.AddRecordsStep(info, at, std::move(removed), 0, before);
}

template <typename Write>
void RosterSession::WriteField(int field, Write write) {
  if (!mdPers.IsOpen() || mdPers.CurrentRecord() == nullptr) return;
  // The change stays pending as the table's rules say; it becomes a step
  // when it is committed, named after the field written last and the
  // character as it was named before the change.
  StepInfo info = mdPers.Modified() ? pendingInfo_ : StepOn(StepKind::EditField);
  info.field = field;
  const FieldValue before = mdPers.CurrentValue(field);
  try {
    write();
  } catch (...) {
    // A value refused after it was stored (the rule's failure) is pending.
    if (mdPers.Modified() && !(mdPers.CurrentValue(field) == before)) pendingInfo_ = info;
    throw;
  }
  pendingInfo_ = std::move(info);
}

void RosterSession::SetField(int field, std::string_view text) {
  WriteField(field, [&] { rules.SetField(field, text); });
}

void RosterSession::SetField(int field, double number) {
  WriteField(field, [&] { rules.SetField(field, number); });
}

void RosterSession::Load(const std::string& fileName) {
  std::unique_ptr<PersTable> loaded = ReadRoster(mdPers, fileName);
  if (!loaded) return;  // no file of that name: nothing changes
  mdPers.SwapContent(*loaded);
  StepInfo info;
  info.kind = StepKind::Load;
  info.fileName = fileName;
  history_.AddLoadStep(std::move(info), std::move(loaded));
}

void RosterSession::Save(const std::string& fileName) {
  // The save's walk commits a pending change once it has found characters
  // to save; committed here first, it is a step like any other.
  if (mdPers.RecordCount() > 0) CommitPending();
  SaveRoster(mdPers, fileName);
}

void RosterSession::ChooseCharacter(std::int32_t recId) {
  // Choosing the row already current moves nothing and settles nothing.
  const FieldValue& current = mdPers.CurrentValue(kRecId);
  if (current.isNull || current.number != recId) CommitPending();
  mdPers.GoToRecId(recId);
}

void RosterSession::ChooseDuelCharacter(DuelList list, std::int32_t recId) {
  (list == DuelList::First ? mdBat1 : mdBat2).GoToRecId(recId);
}

void RosterSession::RefillDuelLists() {
  if (!mdPers.IsOpen()) return;
  CommitPending();
  mdBat1.CopyFrom(mdPers);
  mdBat2.CopyFrom(mdPers);
}

std::vector<std::string> RosterSession::Duel(const DuelChoice& first, const DuelChoice& second) {
  const DuelOutcome outcome = ResolveDuel(SideOf(mdBat1, first), SideOf(mdBat2, second), random);
  const char* name = PersFieldName(kName);
  return DuelReport(outcome, mdBat1.FieldByName(name).AsString(), mdBat2.FieldByName(name).AsString());
}

std::vector<std::string> RosterSession::Sheet() { return PersSheetLines(mdBat1); }

const StepInfo* RosterSession::NextUndo() const {
  return mdPers.Modified() ? &pendingInfo_ : history_.NextUndo();
}

const StepInfo* RosterSession::NextRedo() const { return mdPers.Modified() ? nullptr : history_.NextRedo(); }

void RosterSession::Undo() {
  CommitPending();
  history_.Undo();
}

void RosterSession::Redo() {
  CommitPending();
  history_.Redo();
}

}  // namespace tolvaro
