// The entries of the user as steps: each finished entry is one, named by its
// field; whatever moves, walks or replaces the roster closes the open edit
// first, so that its entries stay steps of their own before the verb's step.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "session/roster_session.h"
#include "tests/support/table_snapshot.h"
#include "tests/support/test_files.h"

namespace tolvaro {
namespace {

using testing::Snapshot;
using testing::TableSnapshot;

std::string Current(const RosterSession& session, int field) { return session.View().Current(field).AsText(); }

std::int32_t RecIdOfRow(const RosterSession& session, std::size_t row) { return session.View().RecIdAt(row); }

// Every entry into a new character is taken back alone, the last first, and
// done again the same way; the menu names each by its field.
TEST(OpenEditTest, EveryEntryIsAStepOfItsOwn) {
  RosterSession session;
  session.NewCharacter();
  struct Entry {
    int field;
    std::function<void(RosterSession&)> enter;
  };
  const std::vector<Entry> entries = {
      {kLogin, [](RosterSession& s) { s.SetField(kLogin, "player"); }},
      {kName, [](RosterSession& s) { s.SetField(kName, "Страж"); }},
      {kS, [](RosterSession& s) { s.SetField(kS, 2.0); }},
      {kL, [](RosterSession& s) { s.SetField(kL, 3.0); }},
      {kK, [](RosterSession& s) { s.SetField(kK, "4"); }},
      {kM, [](RosterSession& s) { s.SetField(kM, 200.0); }},
      {kR, [](RosterSession& s) { s.SetField(kR, 300.0); }},
      {kB, [](RosterSession& s) { s.SetField(kB, 400.0); }},
      {kD, [](RosterSession& s) { s.SetField(kD, "line\r\nline"); }},
  };
  std::vector<std::vector<PersRecord>> rows{Snapshot(session.Pers()).rows};
  for (const Entry& entry : entries) {
    entry.enter(session);
    rows.push_back(Snapshot(session.Pers()).rows);
    ASSERT_EQ(session.NextUndo()->field, entry.field);
  }
  EXPECT_EQ(Current(session, kE), "780");  // the derived values followed each entry

  for (std::size_t i = entries.size(); i > 0; --i) {
    ASSERT_EQ(session.NextUndo()->kind, StepKind::EditField);
    EXPECT_EQ(session.NextUndo()->field, entries[i - 1].field);
    session.Undo();
    EXPECT_EQ(Snapshot(session.Pers()).rows, rows[i - 1]) << "undo of entry " << i - 1;
  }
  EXPECT_EQ(session.NextUndo()->kind, StepKind::NewCharacter);
  for (std::size_t i = 1; i <= entries.size(); ++i) {
    session.Redo();
    EXPECT_EQ(Snapshot(session.Pers()).rows, rows[i]) << "redo of entry " << i - 1;
  }
  EXPECT_EQ(session.NextRedo(), nullptr);
}

struct VerbCase {
  const char* what;
  std::function<void(RosterSession&, testing::TempFolder&)> verb;
};

class VerbOverAnOpenEdit : public ::testing::TestWithParam<VerbCase> {};

// The entry stays a step of its own before the verb: undoing the verb gives
// back the roster with the entry committed and the verb to redo; undoing
// once more takes the entry back.
TEST_P(VerbOverAnOpenEdit, KeepsTheEntryAsAStepBeforeItsOwn) {
  testing::TempFolder folder;
  RosterSession session;
  session.NewCharacter();
  session.NewCharacter();
  const TableSnapshot beforeEntry = Snapshot(session.Pers());
  session.SetField(kName, "typed");
  ASSERT_EQ(session.Pers().State(), TableState::Edit);
  TableSnapshot entered = Snapshot(session.Pers());
  entered.state = TableState::Browse;  // as committed
  entered.modified = false;

  GetParam().verb(session, folder);
  const TableSnapshot done = Snapshot(session.Pers());
  ASSERT_NE(session.NextUndo(), nullptr);
  const StepKind verbKind = session.NextUndo()->kind;
  ASSERT_NE(verbKind, StepKind::EditField);

  session.Undo();
  EXPECT_EQ(Snapshot(session.Pers()).rows, entered.rows);
  EXPECT_EQ(session.Pers().State(), TableState::Browse);
  ASSERT_NE(session.NextRedo(), nullptr);
  EXPECT_EQ(session.NextRedo()->kind, verbKind);
  ASSERT_NE(session.NextUndo(), nullptr);
  EXPECT_EQ(session.NextUndo()->kind, StepKind::EditField);
  session.Undo();
  EXPECT_EQ(Snapshot(session.Pers()).rows, beforeEntry.rows);
  session.Redo();
  session.Redo();
  EXPECT_EQ(Snapshot(session.Pers()).rows, done.rows);
  EXPECT_EQ(session.NextRedo(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EachVerb, VerbOverAnOpenEdit,
    ::testing::Values(
        VerbCase{"load",
                 [](RosterSession& s, testing::TempFolder& f) {
                   const std::string file = f.File("other.sav");
                   testing::WriteFileBytes(file, "<R><F>Name</F><V>loaded</V></R>\r\n");
                   s.Load(file);
                 }},
        VerbCase{"new", [](RosterSession& s, testing::TempFolder&) { s.NewCharacter(); }},
        VerbCase{"delete", [](RosterSession& s, testing::TempFolder&) { s.DeleteCharacter(); }},
        VerbCase{"delete of another after a move",
                 [](RosterSession& s, testing::TempFolder&) {
                   s.ChooseCharacter(RecIdOfRow(s, 1));
                   s.DeleteCharacter();
                 }},
        VerbCase{"duel lists refilled, then new",
                 [](RosterSession& s, testing::TempFolder&) {
                   s.RefillDuelLists();
                   s.NewCharacter();
                 }},
        VerbCase{"saved, then deleted",
                 [](RosterSession& s, testing::TempFolder& f) {
                   s.Save(f.File("saved.sav"));
                   s.DeleteCharacter();
                 }}),
    [](const ::testing::TestParamInfo<VerbCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Taken back and done again, an entry puts the cursor on the character it
// changed, wherever the user went meanwhile; so does a walk of the roster
// (the duel lists' refill) between the entry and the next step.
TEST(OpenEditTest, UndoAndRedoPutTheCursorOnTheCharacterChanged) {
  RosterSession session;
  for (const char* name : {"first", "second", "third"}) {
    session.NewCharacter();
    session.SetField(kName, name);
  }
  session.ChooseCharacter(RecIdOfRow(session, 1));  // "second"
  session.SetField(kS, 4.0);
  session.RefillDuelLists();  // walks the roster to its last record
  EXPECT_EQ(Current(session, kName), "first");
  session.NewCharacter();
  session.Undo();  // the new character
  session.ChooseCharacter(RecIdOfRow(session, 0));
  session.Undo();  // the entry of S
  EXPECT_EQ(Current(session, kName), "second");
  EXPECT_EQ(Current(session, kS), "1");
  session.ChooseCharacter(RecIdOfRow(session, 2));
  session.Redo();
  EXPECT_EQ(Current(session, kName), "second");
  EXPECT_EQ(Current(session, kS), "4");
}

// A load makes its file the roster's own, and taking it back gives back the
// file before it; a save makes its file the roster's own. Nothing else does.
TEST(OpenEditTest, RosterFileFollowsLoadsSavesAndTheirUndo) {
  testing::TempFolder folder;
  RosterSession session;
  EXPECT_EQ(session.FileName(), "");
  session.NewCharacter();
  const std::string second = folder.File("второй.sav");
  session.Save(second);
  EXPECT_EQ(session.FileName(), second);

  const std::string squad = folder.File("Отряд.sav");
  testing::WriteFileBytes(squad, "<R><F>Name</F><V>one</V></R><R><F>Name</F><V>two</V></R>\r\n");
  session.Load(squad);
  EXPECT_EQ(session.FileName(), squad);
  session.Load(folder.File("missing.sav"));  // no file: nothing changes
  const std::string bad = folder.File("bad.sav");
  testing::WriteFileBytes(bad, "<R><F>S</F><V>x</V></R>\r\n");
  EXPECT_THROW(session.Load(bad), std::exception);
  EXPECT_EQ(session.FileName(), squad);

  session.DeleteCharacter();
  session.Undo();
  EXPECT_EQ(session.FileName(), squad);
  session.Undo();  // the load
  EXPECT_EQ(session.FileName(), second);
  session.Redo();
  EXPECT_EQ(session.FileName(), squad);
}

}  // namespace
}  // namespace tolvaro
