#include "session/roster_session.h"

#include <gtest/gtest.h>

#include <string>

#include "duel/duel_random.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "roster/roster_rules.h"
#include "session/roster_history.h"
#include "tests/support/failure_of.h"
#include "tests/support/test_files.h"

namespace tolvaro {
namespace {

std::string Text(const PersTable& table, int field) {
  return ValueAsString(table.Def(field).kind, table.CurrentValue(field));
}

TEST(RosterSessionTest, StartsAsTheToolDoes) {
  RosterSession session;
  EXPECT_FALSE(session.Pers().IsOpen());
  EXPECT_EQ(session.Pers().FieldCount(), kPersFieldCount);
  for (DuelList list : {DuelList::First, DuelList::Second}) {
    EXPECT_FALSE(session.Bat(list).IsOpen());
    EXPECT_EQ(session.Bat(list).FieldCount(), 1) << session.Bat(list).Name();
  }
  EXPECT_EQ(session.Random().Seed(), 0u);
  EXPECT_EQ(session.NextUndo(), nullptr);
  EXPECT_EQ(session.NextRedo(), nullptr);
}

// A value set in an editor is committed with the derived values the change
// rule computes from it; only S, L, K, M, R and B run the rule.
TEST(RosterSessionTest, SetFieldRunsTheChangeRuleWhereItApplies) {
  RosterSession session;
  session.SetField(kS, 2.0);  // no character: nothing
  EXPECT_FALSE(session.Pers().IsOpen());

  session.NewCharacter();
  EXPECT_EQ(Text(session.Pers(), kE), "199");
  session.SetField(kS, 2.0);
  EXPECT_EQ(Text(session.Pers(), kE), "239");
  EXPECT_EQ(Text(session.Pers(), kRE), "48");
  EXPECT_EQ(Text(session.Pers(), kC), "100");
  EXPECT_EQ(session.Pers().State(), TableState::Edit);  // pending until the next move

  session.SetField(kS, "3");
  EXPECT_EQ(Text(session.Pers(), kS), "3");
  EXPECT_EQ(Text(session.Pers(), kE), "279");

  // E written directly keeps what it is given: the rule runs on S..B only.
  session.SetField(kE, 5.0);
  EXPECT_EQ(Text(session.Pers(), kE), "5");
  session.SetField(kName, "Страж");
  EXPECT_EQ(Text(session.Pers(), kE), "5");
}

TEST(RosterSessionTest, RefillCopiesAnOpenRosterOnly) {
  RosterSession session;
  session.RefillDuelLists();
  EXPECT_EQ(session.Bat(DuelList::First).FieldIndex("Login"), -1);
  EXPECT_EQ(session.Bat(DuelList::Second).FieldIndex("Login"), -1);

  for (const char* name : {"first", "second", "third"}) {
    session.NewCharacter();
    session.SetField(kName, name);
  }
  session.RefillDuelLists();
  EXPECT_EQ(Text(session.Pers(), kName), "first");  // walked to its last record
  for (DuelList list : {DuelList::First, DuelList::Second}) {
    const PersTable& bat = session.Bat(list);
    ASSERT_EQ(bat.RecordCount(), 3u) << bat.Name();
    EXPECT_EQ(Text(bat, kName), "first") << bat.Name();
  }
  session.ChooseDuelCharacter(DuelList::Second, session.Bat(DuelList::Second).Record(0)[kRecId].number);
  EXPECT_EQ(Text(session.Bat(DuelList::Second), kName), "third");
  EXPECT_EQ(Text(session.Bat(DuelList::First), kName), "first");
}

TEST(RosterSessionTest, DuelAndSheetReadTheListsCurrentCharacters) {
  RosterSession session;
  // Before the first refill the lists lack the character fields.
  EXPECT_EQ(testing::FailureOf([&] { session.SheetText(); }), "mdBat1: Field 'Login' not found");
  session.NewCharacter();
  session.SetField(kName, "Страж");
  session.RefillDuelLists();
  const std::string sheet = session.SheetText();
  EXPECT_TRUE(sheet.starts_with("[priv=][more=Страж][table id=oknt align=center]\r\n")) << sheet;
  EXPECT_TRUE(sheet.ends_with("[/more][/priv]\r\n")) << sheet;
  const std::string report = session.DuelReportText(DuelChoice{}, DuelChoice{});
  EXPECT_TRUE(report.starts_with("====================\r\nСтраж")) << report;
  EXPECT_EQ(session.Random().Seed() != 0u, true);  // the duel drew from the run's source
}

TEST(RosterSessionTest, SaveCommitsAndWritesTheRoster) {
  testing::TempFolder folder;
  RosterSession session;
  session.NewCharacter();
  session.SetField(kName, "Страж");
  const std::string file = folder.File("out.sav");
  session.Save(file);
  RosterSession again;
  again.Load(file);
  EXPECT_EQ(Text(again.Pers(), kName), "Страж");
  EXPECT_EQ(Text(again.Pers(), kE), "199");
}

}  // namespace
}  // namespace tolvaro
