/*
 * Tests for RosterRules, which acts on an "mdPers" PersTable given to it through WithPersFields.
 * NewPers opens the table when needed and commits a character with default attributes and derived
 * values. DeletePers removes the current character. SetField writes a field and, for S, L, K, M, R
 * and B, recomputes E, RE and C within the same pending Edit. Writes made straight into the table,
 * or into a copied table, run no rule. When the recomputation fails, the values written before the
 * failure stay pending.
 */
#include "roster/roster_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "roster/error.h"
#include "roster/pers_formulas.h"
#include "roster/pers_record.h"
#include "tests/roster/pers_table_helpers.h"

namespace tolvaro {
namespace {

using ::tolvaro::testing::CurrentRecId;
using ::tolvaro::testing::RowRecIds;
using ::tolvaro::testing::WithPersFields;
using Ids = std::vector<std::int32_t>;

class RosterRulesTest : public ::testing::Test {
 protected:

  std::string Value(PersField field) { return pers_.Field(field).AsString(); }

  // E, RE and C of the current record, as text.
  std::vector<std::string> Derived() { return {Value(kE), Value(kRE), Value(kC)}; }

  // Commits a record the way the roster load does: every field taken as
  // given, without the rule, M left out when it is null.
  void PostLoaded(std::optional<std::int32_t> m, std::int32_t e, std::int32_t re, std::int32_t c) {
    // Lets the first loaded record open the table, just as NewPers does.
    if (!pers_.IsOpen()) pers_.Open();
    pers_.Append();
    for (PersField field : {kS, kL, kK}) pers_.Field(field).SetAsFloat(1.0);
    pers_.Field(kR).SetAsFloat(100);
    pers_.Field(kB).SetAsFloat(100);
    // When no M is given, M stays null, which the failure cases rely on.
    if (m) pers_.Field(kM).SetAsFloat(*m);
    pers_.Field(kE).SetAsFloat(e);
    pers_.Field(kRE).SetAsFloat(re);
    pers_.Field(kC).SetAsFloat(c);
    pers_.Post();
  }

  PersTable pers_{"mdPers"};
  // pers_ is declared before roster_, so it is constructed before RosterRules receives it.
  RosterRules roster_{WithPersFields(pers_)};
};

// ---- new character ----------------------------------------------------------------

TEST_F(RosterRulesTest, FirstNewCharacterOpensTheRosterWithTheDefaults) {
  roster_.NewPers();
  EXPECT_TRUE(pers_.IsOpen());
  EXPECT_EQ(pers_.RecordCount(), 1u);
  EXPECT_EQ(pers_.State(), TableState::Browse);
  EXPECT_EQ(CurrentRecId(pers_), 1);
  // From the defaults S = L = K = 1 and M = R = B = 100, the derived values are E 199, RE 40 and C
  // 0.
  const std::pair<PersField, const char*> expected[] = {{kS, "1"},   {kL, "1"},  {kK, "1"},  {kM, "100"},
                                                        {kR, "100"}, {kB, "100"}, {kE, "199"}, {kRE, "40"},
                                                        {kC, "0"}};
  for (const auto& [field, text] : expected) EXPECT_EQ(Value(field), text) << PersFieldName(field);
  for (PersField field : {kLogin, kName, kD}) EXPECT_TRUE(pers_.Field(field).IsNull()) << PersFieldName(field);
}

TEST_F(RosterRulesTest, NewCharactersGoBeforeTheCurrentOne) {
  for (int i = 0; i < 3; ++i) roster_.NewPers();
  // Each new character goes before the current one, which is the one just made, so the order is 3,
  // 2, 1. After choosing 2, number 4 lands before 2.
  EXPECT_EQ(RowRecIds(pers_), (Ids{3, 2, 1}));
  EXPECT_EQ(CurrentRecId(pers_), 3);
  pers_.GoToRecId(2);
  roster_.NewPers();
  EXPECT_EQ(RowRecIds(pers_), (Ids{3, 4, 2, 1}));
  EXPECT_EQ(CurrentRecId(pers_), 4);
}

TEST_F(RosterRulesTest, NewCharacterAfterAWalkGoesBeforeTheLast) {
  for (int i = 0; i < 3; ++i) roster_.NewPers();
  pers_.First();
  while (!pers_.Eof()) pers_.Next();
  roster_.NewPers();
  // The walk leaves the last record, 1, current, so 4 goes before 1.
  EXPECT_EQ(RowRecIds(pers_), (Ids{3, 2, 4, 1}));
}

TEST_F(RosterRulesTest, NewCharacterCommitsAModifiedEntryFirst) {
  roster_.NewPers();
  pers_.Edit();
  pers_.Field(kName).SetAsString("Bob");
  roster_.NewPers();
  // The modified Edit of record 1 is committed first, and the new character 2 then goes before it.
  EXPECT_EQ(RowRecIds(pers_), (Ids{2, 1}));
  EXPECT_EQ(pers_.Row(1)[kName].text, "Bob");
}

TEST_F(RosterRulesTest, NewCharacterDropsAnUnwrittenNewRecord) {
  pers_.Open();
  pers_.Edit();  // what a bound editor does on an empty roster
  roster_.NewPers();
  // The pending row left by Edit was unmodified and is dropped. Its number 1 was never raised into
  // MaxRecId, so the new character takes 1.
  EXPECT_EQ(RowRecIds(pers_), (Ids{1}));
}

// ---- delete -----------------------------------------------------------------------

TEST_F(RosterRulesTest, DeleteDoesNothingOnAClosedOrEmptyRoster) {
  // On a closed roster DeletePers neither throws nor opens the table.
  EXPECT_NO_THROW(roster_.DeletePers());
  EXPECT_FALSE(pers_.IsOpen());
  roster_.NewPers();
  roster_.DeletePers();
  EXPECT_EQ(pers_.RecordCount(), 0u);
  EXPECT_NO_THROW(roster_.DeletePers());
  EXPECT_TRUE(pers_.IsOpen());
}

TEST_F(RosterRulesTest, DeleteRemovesTheCurrentCharacter) {
  for (int i = 0; i < 3; ++i) roster_.NewPers();  // 3, 2, 1
  pers_.GoToRecId(2);
  roster_.DeletePers();
  EXPECT_EQ(RowRecIds(pers_), (Ids{3, 1}));
  // Deleting 2 makes the following record, 1, current. Deleting 1, now the last, makes the new
  // last record, 3, current.
  EXPECT_EQ(CurrentRecId(pers_), 1);
  roster_.DeletePers();
  EXPECT_EQ(RowRecIds(pers_), (Ids{3}));
  EXPECT_EQ(CurrentRecId(pers_), 3);
}

TEST_F(RosterRulesTest, NumbersOfDeletedCharactersAreNotReused) {
  for (int i = 0; i < 3; ++i) roster_.NewPers();
  for (int i = 0; i < 3; ++i) roster_.DeletePers();
  roster_.NewPers();
  // Deletes never lower MaxRecId, so the next number is 4.
  EXPECT_EQ(RowRecIds(pers_), (Ids{4}));
}

// ---- change rule --------------------------------------------------------------------

TEST_F(RosterRulesTest, WritingAnAttributeRecomputesAtOnceInTheSameEdit) {
  roster_.NewPers();
  roster_.SetField(kS, 2.0);
  // With S raised from 1 to 2 and the other defaults, the derived values are E 239, RE 48 and C
  // 100. They are written into the open Edit, not posted.
  EXPECT_EQ(Derived(), (std::vector<std::string>{"239", "48", "100"}));
  EXPECT_EQ(pers_.State(), TableState::Edit);
  EXPECT_TRUE(pers_.Modified());
  pers_.Post();
  EXPECT_EQ(Derived(), (std::vector<std::string>{"239", "48", "100"}));
}

TEST_F(RosterRulesTest, WritingTheSameValueRunsTheRuleAgain) {
  roster_.NewPers();
  pers_.Edit();
  roster_.SetField(kE, 0.0);  // E runs no rule
  roster_.SetField(kC, "");
  // Writing E runs no rule, so its 0 stays.
  EXPECT_EQ(Value(kE), "0");
  // M is written with its unchanged value of 100, yet the rule runs and restores every derived
  // value. The "" in C is replaced by 0.
  roster_.SetField(kM, 100.0);
  EXPECT_EQ(Derived(), (std::vector<std::string>{"199", "40", "0"}));
}

struct HookCase {
  PersField field;
  bool recomputes;
};

class ChangeRuleHookTest : public RosterRulesTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(ChangeRuleHookTest, RunsOnlyForAttributesAndSkills) {
  roster_.NewPers();
  pers_.Edit();
  // The derived fields are set to -1, so any recomputation shows as E returning to 199.
  pers_.Field(kE).SetAsFloat(-1);
  pers_.Field(kRE).SetAsFloat(-1);
  pers_.Field(kC).SetAsFloat(-1);
  // Writes that keep the values valid for every field: its own text back.
  roster_.SetField(GetParam().field, Value(GetParam().field));
  const std::string expected = GetParam().recomputes ? "199" : "-1";
  EXPECT_EQ(Value(kE), expected) << PersFieldName(GetParam().field);
}

// Only S, L, K, M, R and B recompute. RecId, text fields and the derived fields themselves do not.
INSTANTIATE_TEST_SUITE_P(Fields, ChangeRuleHookTest,
                         ::testing::Values(HookCase{kS, true}, HookCase{kL, true}, HookCase{kK, true},
                                           HookCase{kM, true}, HookCase{kR, true}, HookCase{kB, true},
                                           HookCase{kRecId, false}, HookCase{kLogin, false}, HookCase{kName, false},
                                           HookCase{kE, false}, HookCase{kRE, false}, HookCase{kC, false},
                                           HookCase{kD, false}));

TEST_F(RosterRulesTest, EveryKindOfWriteRunsTheRule) {
  roster_.NewPers();
  roster_.SetField(kM, "$6E");  // 110
  EXPECT_EQ(Derived(), (std::vector<std::string>{"215", "40", "13"}));
  // R is written as 175.5, stored as 176, and RE follows it to 70.
  roster_.SetField(kR, 175.5);  // rounds to 176
  EXPECT_EQ(Value(kR), "176");
  EXPECT_EQ(Value(kRE), "70");
  // With R now 176, the same M of 100 gives E 230 instead of 199.
  roster_.SetField(kM, 100.0);
  EXPECT_EQ(Value(kE), "230");
}

// A write straight into the table, as the load makes, runs no rule.
TEST_F(RosterRulesTest, OnlyTheRosterWriteRunsTheRule) {
  roster_.NewPers();
  pers_.Edit();
  // A direct table write leaves E, RE and C untouched. The same value written through SetField
  // recomputes them.
  pers_.Field(kM).SetAsFloat(500);
  EXPECT_EQ(Derived(), (std::vector<std::string>{"199", "40", "0"}));
  roster_.SetField(kM, 500.0);
  EXPECT_NE(Value(kE), "199");
}

TEST_F(RosterRulesTest, CopiesCarryNoRule) {
  roster_.NewPers();
  PersTable bat("mdBat1");
  // The copy is a separate table that holds the values of pers_. Writing its S changes neither its
  // own E nor that of pers_.
  bat.CopyFrom(pers_);
  pers_.Edit();
  bat.Edit();
  bat.Field(kS).SetAsFloat(5);
  EXPECT_EQ(bat.Field(kE).AsString(), "199");
  EXPECT_EQ(Value(kE), "199");
}

// A record from a file whose M is null or below 100: the cost fails, and what
// was written before the failure stays in the pending change.
class ChangeRuleFailureTest : public RosterRulesTest, public ::testing::WithParamInterface<std::optional<std::int32_t>> {};

TEST_P(ChangeRuleFailureTest, LeavesNewEfficienciesTheOldCostAndTheWrittenValue) {
  // The record is loaded with E 11, RE 22 and C 33, so any value still equal to these was not
  // recomputed.
  PostLoaded(GetParam(), 11, 22, 33);
  try {
    roster_.SetField(kS, 2.0);
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  PersStats stats;
  stats.S = 2;
  stats.L = stats.K = 1;
  // A null M enters the expected E as 0.
  stats.M = GetParam().value_or(0);
  stats.R = stats.B = 100;
  EXPECT_EQ(Value(kS), "2");
  EXPECT_EQ(Value(kE), std::to_string(CalcE(stats)));
  EXPECT_EQ(Value(kRE), "48");
  // E and RE were already recomputed, but C keeps its loaded 33, so the failure comes after E and
  // RE are written.
  EXPECT_EQ(Value(kC), "33");
  EXPECT_EQ(pers_.State(), TableState::Edit);
  EXPECT_TRUE(pers_.Modified());
  pers_.Post();  // the user may still commit what stands
  // Posting commits S, E and RE as written, and C stays 33.
  EXPECT_EQ(Value(kC), "33");
}

// M is null or below 100: 0, 99 and -100.
INSTANTIATE_TEST_SUITE_P(MissingOrLowFencing, ChangeRuleFailureTest,
                         ::testing::Values(std::nullopt, std::optional<std::int32_t>{0},
                                           std::optional<std::int32_t>{99}, std::optional<std::int32_t>{-100}));

TEST_F(RosterRulesTest, LoadedValuesStayUntilAWriteRecomputes) {
  PostLoaded(100, 1, 2, 3);
  // Loaded E, RE and C are kept as given, even when they do not match the attributes.
  EXPECT_EQ(Derived(), (std::vector<std::string>{"1", "2", "3"}));
  // B is written with its unchanged value of 100, which is enough to replace the loaded values
  // with the defaults' 199, 40 and 0.
  roster_.SetField(kB, 100.0);
  EXPECT_EQ(Derived(), (std::vector<std::string>{"199", "40", "0"}));
}

}  // namespace
}  // namespace tolvaro
