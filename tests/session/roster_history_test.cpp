#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "duel/duel_random.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "roster/roster_rules.h"
#include "session/roster_history.h"
#include "session/roster_session.h"
#include "tests/support/failure_of.h"
#include "tests/support/table_snapshot.h"
#include "tests/support/test_files.h"

namespace tolvaro {
namespace {

using testing::FailureOf;
using testing::Snapshot;
using testing::TableSnapshot;

constexpr char kTwoRecords[] =
    "<R><F>RecId</F><V>7</V><F>Name</F><V>Loaded one</V><F>S</F><V>3</V><F>E</F><V>999</V></R>\r\n"
    "<R><F>RecId</F><V>9</V><F>Name</F><V>Loaded two</V></R>\r\n";

std::string CurrentName(const RosterSession& session) {
  return ValueAsString(FieldKind::Text, session.Pers().CurrentValue(kName));
}

// A roster of characters named first, second..., made by "Новый" and an
// entry of the name, in the order the window builds it (newest on top).
void MakeCharacters(RosterSession& session, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    session.NewCharacter();
    session.SetField(kName, name);
  }
}

std::int32_t RecIdOfRow(const RosterSession& session, std::size_t row) {
  return session.Pers().Record(row)[kRecId].number;
}

struct StepCase {
  const char* what;
  std::function<void(RosterSession&, testing::TempFolder&)> before;
  std::function<void(RosterSession&, testing::TempFolder&)> step;
  StepKind kind;
};

void NoSetUp(RosterSession&, testing::TempFolder&) {}

void ThreeCharacters(RosterSession& session, testing::TempFolder&) {
  MakeCharacters(session, {"one", "two", "three"});  // order three, two, one
  session.ChooseCharacter(RecIdOfRow(session, 1));  // "two"
}

std::string WriteRoster(testing::TempFolder& folder, const std::string& bytes) {
  const std::string file = folder.File("roster.sav");
  testing::WriteFileBytes(file, bytes);
  return file;
}

class StepUndoTest : public ::testing::TestWithParam<StepCase> {};

// Undo gives back exactly the roster before the step (records, order,
// RecIds, the highest RecId, current row, pending state), redo exactly the
// one after it, as often as the user goes back and forth.
TEST_P(StepUndoTest, UndoAndRedoGiveBackEachSide) {
  const StepCase& c = GetParam();
  testing::TempFolder folder;
  RosterSession session;
  c.before(session, folder);
  // What the set-up left pending is committed as it would be by the next step.
  if (session.NextUndo() != nullptr) {
    session.Undo();
    session.Redo();
  }
  const TableSnapshot before = Snapshot(session.Pers());

  c.step(session, folder);
  const TableSnapshot done = Snapshot(session.Pers());
  ASSERT_NE(done.rows, before.rows);
  ASSERT_NE(session.NextUndo(), nullptr);
  EXPECT_EQ(session.NextUndo()->kind, c.kind);
  EXPECT_EQ(session.NextRedo(), nullptr);

  // An edit is still pending after the step: redoing gives it back committed.
  std::optional<TableSnapshot> after;
  for (int round = 0; round < 2; ++round) {
    session.Undo();
    EXPECT_EQ(Snapshot(session.Pers()), before) << "round " << round;
    ASSERT_NE(session.NextRedo(), nullptr);
    EXPECT_EQ(session.NextRedo()->kind, c.kind);
    session.Redo();
    if (!after) after = Snapshot(session.Pers());
    EXPECT_EQ(Snapshot(session.Pers()), *after) << "round " << round;
    EXPECT_EQ(after->rows, done.rows);
    EXPECT_EQ(after->state, c.kind == StepKind::Load ? done.state : TableState::Browse);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, StepUndoTest,
    ::testing::Values(
        StepCase{"first new character opens the roster", NoSetUp,
                 [](RosterSession& s, testing::TempFolder&) { s.NewCharacter(); }, StepKind::NewCharacter},
        StepCase{"new character in the middle", ThreeCharacters,
                 [](RosterSession& s, testing::TempFolder&) { s.NewCharacter(); }, StepKind::NewCharacter},
        StepCase{"delete in the middle", ThreeCharacters,
                 [](RosterSession& s, testing::TempFolder&) { s.DeleteCharacter(); }, StepKind::DeleteCharacter},
        StepCase{"delete the last",
                 [](RosterSession& s, testing::TempFolder& f) {
                   ThreeCharacters(s, f);
                   s.ChooseCharacter(RecIdOfRow(s, 2));
                 },
                 [](RosterSession& s, testing::TempFolder&) { s.DeleteCharacter(); }, StepKind::DeleteCharacter},
        StepCase{"delete the only one",
                 [](RosterSession& s, testing::TempFolder&) { MakeCharacters(s, {"only"}); },
                 [](RosterSession& s, testing::TempFolder&) { s.DeleteCharacter(); }, StepKind::DeleteCharacter},
        StepCase{"text field", ThreeCharacters,
                 [](RosterSession& s, testing::TempFolder&) { s.SetField(kLogin, "player"); }, StepKind::EditField},
        StepCase{"attribute with its derived values", ThreeCharacters,
                 [](RosterSession& s, testing::TempFolder&) { s.SetField(kS, 2.0); }, StepKind::EditField},
        StepCase{"load over a roster", ThreeCharacters,
                 [](RosterSession& s, testing::TempFolder& f) { s.Load(WriteRoster(f, kTwoRecords)); },
                 StepKind::Load},
        StepCase{"load of a file without records", ThreeCharacters,
                 [](RosterSession& s, testing::TempFolder& f) { s.Load(WriteRoster(f, "no roster\r\n")); },
                 StepKind::Load},
        StepCase{"first load opens the roster", NoSetUp,
                 [](RosterSession& s, testing::TempFolder& f) { s.Load(WriteRoster(f, kTwoRecords)); },
                 StepKind::Load}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// The blank record a file without records leaves becomes a character with
// the first entry; taking that back leaves the roster without one, as the
// blank record would have gone at the next move anyway.
TEST(RosterHistoryTest, EntryIntoTheBlankRecordOfAnEmptyFile) {
  testing::TempFolder folder;
  RosterSession session;
  session.Load(WriteRoster(folder, ""));
  ASSERT_EQ(session.Pers().State(), TableState::Insert);
  session.SetField(kName, "typed");
  session.Undo();
  EXPECT_TRUE(session.Pers().IsOpen());
  EXPECT_EQ(session.Pers().RowCount(), 0u);
  EXPECT_EQ(session.NextUndo()->kind, StepKind::Load);
  session.Redo();
  ASSERT_EQ(session.Pers().RecordCount(), 1u);
  EXPECT_EQ(CurrentName(session), "typed");
  EXPECT_EQ(session.Pers().State(), TableState::Browse);
}

TEST(RosterHistoryTest, UndoOfAnEditKeepsTheLoadedDerivedValues) {
  testing::TempFolder folder;
  RosterSession session;
  session.Load(WriteRoster(folder, kTwoRecords));
  session.ChooseCharacter(7);
  EXPECT_EQ(ValueAsString(FieldKind::Integer, session.Pers().CurrentValue(kE)), "999");
  session.SetField(kName, "renamed");
  session.Undo();
  // The file's E stays as loaded: undoing recomputes nothing.
  EXPECT_EQ(ValueAsString(FieldKind::Integer, session.Pers().CurrentValue(kE)), "999");
  EXPECT_EQ(CurrentName(session), "Loaded one");
}

TEST(RosterHistoryTest, FailedStepsAddNothing) {
  testing::TempFolder folder;
  RosterSession session;
  MakeCharacters(session, {"one"});
  const StepInfo newest = *session.NextUndo();

  // A load that fails leaves roster and history as they were.
  const TableSnapshot roster = Snapshot(session.Pers());
  EXPECT_NE(FailureOf([&] { session.Load(WriteRoster(folder, "<R><F>S</F><V>x</V></R>\r\n")); }), "(no failure)");
  EXPECT_EQ(Snapshot(session.Pers()), roster);
  EXPECT_EQ(*session.NextUndo(), newest);

  // A name that is no file changes nothing.
  session.Load(folder.File("missing.sav"));
  EXPECT_EQ(*session.NextUndo(), newest);

  // Integer text the field refuses.
  EXPECT_NE(FailureOf([&] { session.SetField(kS, "abc"); }), "(no failure)");
  EXPECT_EQ(*session.NextUndo(), newest);

  // The same value again is no change once committed.
  session.SetField(kName, "one");
  session.Save(folder.File("saved.sav"));
  EXPECT_EQ(*session.NextUndo(), newest);
  EXPECT_EQ(session.NextRedo(), nullptr);
}

// A value the change rule refuses stays pending as the table's rules say,
// and is committed by the next move as any pending change, as a step of its
// own, which undo takes back to the record as it was before.
TEST(RosterHistoryTest, RefusedValueIsAStepOnceCommitted) {
  testing::TempFolder folder;
  RosterSession session;
  // M is null: the cost fails.
  session.Load(WriteRoster(folder, "<R><F>RecId</F><V>2</V><F>Name</F><V>Other</V></R>\r\n"
                                   "<R><F>RecId</F><V>1</V><F>Name</F><V>Raw</V></R>\r\n"));
  const TableSnapshot loaded = Snapshot(session.Pers());
  EXPECT_EQ(FailureOf([&] { session.SetField(kS, 5.0); }), "Invalid floating point operation");
  EXPECT_EQ(session.Pers().State(), TableState::Edit);
  EXPECT_EQ(*session.NextUndo(), (StepInfo{StepKind::EditField, kS, "Raw", ""}));
  EXPECT_EQ(session.NextRedo(), nullptr);

  session.ChooseCharacter(2);  // the cursor rule commits the refused value
  EXPECT_EQ(session.Pers().State(), TableState::Browse);
  ASSERT_EQ(session.NextUndo()->kind, StepKind::EditField);
  EXPECT_EQ(session.NextUndo()->field, kS);
  session.Undo();
  EXPECT_EQ(Snapshot(session.Pers()), loaded);
  session.Undo();
  EXPECT_FALSE(session.Pers().IsOpen());
}

TEST(RosterHistoryTest, UndoRightAfterARefusedValueTakesItBack) {
  testing::TempFolder folder;
  RosterSession session;
  session.Load(WriteRoster(folder, "<R><F>RecId</F><V>1</V><F>Name</F><V>Raw</V></R>\r\n"));
  const TableSnapshot loaded = Snapshot(session.Pers());
  EXPECT_NE(FailureOf([&] { session.SetField(kS, 5.0); }), "(no failure)");
  session.Undo();
  EXPECT_EQ(Snapshot(session.Pers()), loaded);
}

TEST(RosterHistoryTest, SaveKeepsTheHistory) {
  testing::TempFolder folder;
  RosterSession session;
  MakeCharacters(session, {"one", "two"});
  session.DeleteCharacter();
  const std::string file = folder.File("saved.sav");
  session.Save(file);
  const std::string saved = testing::ReadFileBytes(file);
  ASSERT_EQ(session.NextUndo()->kind, StepKind::DeleteCharacter);
  session.Undo();
  EXPECT_EQ(session.Pers().RecordCount(), 2u);
  EXPECT_EQ(testing::ReadFileBytes(file), saved);  // the file is the user's: undo leaves it
}

TEST(RosterHistoryTest, NewStepCutsOffTheRedo) {
  RosterSession session;
  MakeCharacters(session, {"one", "two"});
  session.Undo();  // the name of "two"
  session.Undo();  // "two" itself
  ASSERT_NE(session.NextRedo(), nullptr);
  session.SetField(kName, "changed");
  EXPECT_EQ(session.NextRedo(), nullptr);
  session.Redo();  // nothing to redo: nothing changes
  EXPECT_EQ(CurrentName(session), "changed");
}

TEST(RosterHistoryTest, StepsAreNamedForTheUser) {
  testing::TempFolder folder;
  RosterSession session;
  session.NewCharacter();
  EXPECT_EQ(*session.NextUndo(), (StepInfo{StepKind::NewCharacter, -1, "", ""}));
  session.SetField(kName, "Страж");
  EXPECT_EQ(*session.NextUndo(), (StepInfo{StepKind::EditField, kName, "", ""}));  // unnamed until then
  session.SetField(kM, 150.0);  // an entry of its own, on the character as the last entry named it
  EXPECT_EQ(*session.NextUndo(), (StepInfo{StepKind::EditField, kM, "Страж", ""}));
  session.NewCharacter();
  session.Undo();
  session.SetField(kLogin, "Ночной");
  EXPECT_EQ(*session.NextUndo(), (StepInfo{StepKind::EditField, kLogin, "Страж", ""}));
  session.DeleteCharacter();
  EXPECT_EQ(*session.NextUndo(), (StepInfo{StepKind::DeleteCharacter, -1, "Страж", ""}));
  session.Undo();
  EXPECT_EQ(*session.NextUndo(), (StepInfo{StepKind::EditField, kLogin, "Страж", ""}));  // kept apart
  const std::string file = WriteRoster(folder, kTwoRecords);
  session.Load(file);
  EXPECT_EQ(*session.NextUndo(), (StepInfo{StepKind::Load, -1, "", file}));
}

TEST(RosterHistoryTest, DuelListsHaveNoHistory) {
  RosterSession session;
  MakeCharacters(session, {"one", "two"});
  session.RefillDuelLists();
  const TableSnapshot list = Snapshot(session.Bat(DuelList::First));
  session.Undo();
  EXPECT_EQ(Snapshot(session.Bat(DuelList::First)), list);
  EXPECT_EQ(session.Bat(DuelList::First).RecordCount(), 2u);
}

// The history holds at most its limit, the newest step whatever it holds:
// the oldest steps go first.
TEST(RosterHistoryTest, MemoryBoundDropsTheOldestSteps) {
  PersTable table("mdPers");
  AddPersFields(table);
  RosterRules rules(table);
  std::string fileName;
  RosterHistory history(table, fileName, 4096);
  for (int i = 0; i < 200; ++i) {
    const PersTable::Cursor before = table.IsOpen() ? table.CursorNow() : PersTable::Cursor{};
    rules.NewPers();
    history.AddRecordsStep(StepInfo{}, *table.CurrentRow(), {}, 1, before, table.CursorNow());
    EXPECT_TRUE(history.Bytes() <= 4096 || history.UndoCount() == 1) << history.Bytes();
  }
  EXPECT_LT(history.UndoCount(), 200u);
  EXPECT_GT(history.UndoCount(), 1u);
  const std::size_t kept = history.UndoCount();
  for (std::size_t i = 0; i < kept; ++i) ASSERT_TRUE(history.Undo());
  EXPECT_FALSE(history.Undo());
  EXPECT_EQ(table.RecordCount(), 200u - kept);  // the older steps stay done

  // A step larger than the whole limit is still kept, alone.
  RosterHistory tiny(table, fileName, 1);
  const PersTable::Cursor before = table.CursorNow();
  rules.NewPers();
  tiny.AddRecordsStep(StepInfo{}, *table.CurrentRow(), {}, 1, before, table.CursorNow());
  EXPECT_EQ(tiny.UndoCount(), 1u);
  EXPECT_TRUE(tiny.Undo());
}

// Any run of steps, taken back one by one, passes through every roster it
// went through, and done again, comes back the same way.
TEST(RosterHistoryTest, RandomRunsUndoAndRedoThroughEveryState) {
  testing::TempFolder folder;
  int loads = 0;
  for (unsigned seed = 1; seed <= 100; ++seed) {
    std::mt19937 random(seed);
    RosterSession session;
    std::vector<TableSnapshot> states{Snapshot(session.Pers())};
    for (int i = 0; i < 30; ++i) {
      switch (random() % 8) {
        case 0: session.NewCharacter(); break;
        case 1: session.DeleteCharacter(); break;
        case 2: session.SetField(kName, std::to_string(random() % 4)); break;
        case 3:
          // A loaded character has no skills: the rule may refuse, the value staying.
          FailureOf([&] { session.SetField(kS, static_cast<double>(random() % 5)); });
          break;
        case 6: session.RefillDuelLists(); break;
        case 7:
          if (session.Pers().RecordCount() > 0) session.Save(folder.File("walk.sav"));
          break;
        case 4:
          if (session.Pers().RecordCount() > 0) {
            session.ChooseCharacter(RecIdOfRow(session, random() % session.Pers().RecordCount()));
          }
          break;
        case 5: {
          // Each file another roster, so that every load changes it.
          const std::string file = folder.File("roster" + std::to_string(++loads) + ".sav");
          testing::WriteFileBytes(file, "<R><F>Name</F><V>L" + std::to_string(loads) + "</V></R>\r\n");
          session.Load(file);
          break;
        }
      }
      // A step leaves a new state on top; a move or a nothing replaces the
      // current record the undo gives back.
      if (Snapshot(session.Pers()).rows != states.back().rows || session.Pers().MaxRecId() != states.back().maxRecId) {
        states.push_back(Snapshot(session.Pers()));
      } else {
        states.back() = Snapshot(session.Pers());
      }
    }
    const std::vector<TableSnapshot> forward = states;
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      session.Undo();
      ASSERT_EQ(Snapshot(session.Pers()).rows, states[i - 1].rows) << "seed " << seed << " undo to " << i - 1;
      ASSERT_EQ(Snapshot(session.Pers()).maxRecId, states[i - 1].maxRecId) << "seed " << seed;
    }
    EXPECT_EQ(session.NextUndo(), nullptr) << "seed " << seed;
    for (std::size_t i = 1; i < states.size(); ++i) {
      session.Redo();
      ASSERT_EQ(Snapshot(session.Pers()).rows, forward[i].rows) << "seed " << seed << " redo to " << i;
    }
    EXPECT_EQ(session.NextRedo(), nullptr) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tolvaro
