/*
 * Checks the text a duel leaves behind. DuelReport turns a DuelOutcome and the two stored names
 * into lines: the 2nd character's block sits between the first two separators and the 1st
 * character's block follows, closed by a third separator. The worked duels run through ResolveDuel
 * on lists filled by the support helpers, so resolution and report are checked together. The other
 * tests build outcomes by hand. Expected text is written readably and converted to code page 1251
 * before comparing.
 */
#include "duel/duel_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duel/duel_resolution.h"
#include "duel_test_support.h"
#include "tests/support/cp1251.h"

namespace tolvaro {
namespace {

using testing::AddCharacter;
using testing::Cp1251;
using testing::Cp1251Lines;

const std::string kSeparator = "====================";

// The two worked duels after start, resolved from the lists as the duel
// page holds them and written with the names of their current records.
TEST(DuelReportWorkedExamples, FirstAndSecondPressAfterStart) {
  PersTable list1("mdBat1");
  PersTable list2("mdBat2");
  AddCharacter(list1, Cp1251("Страж"), 199, 40);
  AddCharacter(list2, Cp1251("Наёмник"), 199, 40);
  DuelRandom random;
  // Both duels share one DuelRandom, so the second duel takes the draws that follow the first
  // duel's.
  const auto report = [&](const DuelSide& first, const DuelSide& second) {
    const DuelOutcome outcome = ResolveDuel(first, second, random);
    return DuelReport(outcome, list1.FieldByName("Name").AsString(), list2.FieldByName("Name").AsString());
  };

  // With the first draws 0, 3, 86, 20: 199 divided for two opponents against 199 doubled by the
  // bonus gives 25/75. The guard's blow misses at 86. The mercenary's blow lands at 20 with d =
  // 55, which is fatal but softened to heavy by not-to-kill since 20 > 5, and the draw 3 puts it
  // on the head.
  const DuelSide guard{.List = list1, .Amount = 2};
  const DuelSide mercenary{.List = list2, .NoKill = true, .Bonus = 100};
  EXPECT_EQ(report(guard, mercenary), Cp1251Lines({kSeparator, "Наёмник не получил ранений", kSeparator,
                                                   "Страж получил ранение", "Место попадания: голова",
                                                   "Тяжесть ранения: тяжелое", kSeparator}));

  // The second duel reads the records just added, with draws 27, 67, 31, 16. E 1000 doubled to
  // 2000 against the mercenary's RE of 40 gives about 98.04, so d is about 67 > 60 and the blow
  // disarms. The other side's chance of about 1.96 misses at 16.
  AddCharacter(list1, Cp1251("Страж"), 1000, 40);
  AddCharacter(list2, Cp1251("Наёмник"), 199, 40);
  const DuelSide disarming{.List = list1, .Disarm = true, .Bonus = 100};
  const DuelSide bareHanded{.List = list2, .NoWeapon = true};
  EXPECT_EQ(report(disarming, bareHanded),
            Cp1251Lines({kSeparator, "Наёмник обезоружен", kSeparator, "Страж не получил ранений", kSeparator}));
}

TEST(DuelReportWorkedExamples, ChancesOfTheFirstExample) {
  PersTable list1("mdBat1");
  PersTable list2("mdBat2");
  AddCharacter(list1, "A", 199, 40);
  AddCharacter(list2, "B", 199, 40);
  DuelRandom random;
  const DuelOutcome outcome = ResolveDuel(DuelSide{.List = list1, .Amount = 2},
                                          DuelSide{.List = list2, .NoKill = true, .Bonus = 100}, random);
  // 199 / 1.5 is about 132.67, against 398: 132.67 / 530.67 comes out at exactly 25 here.
  EXPECT_EQ(outcome.Chance1, 25);
  EXPECT_EQ(outcome.Chance2, 75);
}

// ---- blocks ------------------------------------------------------------------

struct BlockCase {
  const char* what;
  Wound wound;
  std::vector<std::string> block;  // readable text
};

void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.what; }

class DuelReportBlockTest : public ::testing::TestWithParam<BlockCase> {};

// The block sits in the 2nd character's place; the 1st stays unharmed.
TEST_P(DuelReportBlockTest, WritesTheWoundOfTheCharacterStruck) {
  // Only Wound2 is set, so the default Wound1 must read as a blow that did not land.
  const BlockCase& c = GetParam();
  DuelOutcome outcome;
  outcome.Wound2 = c.wound;
  std::vector<std::string> expected = {kSeparator};
  for (const std::string& line : c.block) expected.push_back(line);
  expected.insert(expected.end(), {kSeparator, "Один не получил ранений", kSeparator});
  EXPECT_EQ(DuelReport(outcome, Cp1251("Один"), Cp1251("Два")), Cp1251Lines(expected));
}

INSTANTIATE_TEST_SUITE_P(
    EveryText, DuelReportBlockTest,
    ::testing::Values(
        BlockCase{"body, light",
                  {true, HitLocation::Body, WoundGrade::Light},
                  {"Два получил ранение", "Место попадания: корпус", "Тяжесть ранения: лёгкое"}},
        BlockCase{"right arm, heavy",
                  {true, HitLocation::RightArm, WoundGrade::Heavy},
                  {"Два получил ранение", "Место попадания: правая рука", "Тяжесть ранения: тяжелое"}},
        BlockCase{"left arm",
                  {true, HitLocation::LeftArm, WoundGrade::Heavy},
                  {"Два получил ранение", "Место попадания: левая рука", "Тяжесть ранения: тяжелое"}},
        BlockCase{"right leg",
                  {true, HitLocation::RightLeg, WoundGrade::Light},
                  {"Два получил ранение", "Место попадания: правая нога", "Тяжесть ранения: лёгкое"}},
        BlockCase{"left leg",
                  {true, HitLocation::LeftLeg, WoundGrade::Heavy},
                  {"Два получил ранение", "Место попадания: левая нога", "Тяжесть ранения: тяжелое"}},
        BlockCase{"head, fatal",
                  {true, HitLocation::Head, WoundGrade::Fatal},
                  {"Два получил ранение", "Место попадания: голова", "Тяжесть ранения: фатальное"}},
        BlockCase{"a blow that missed shows no grade", {false, HitLocation::Head, WoundGrade::Fatal},
                  {"Два не получил ранений"}},
        BlockCase{"disarmed: one line, no place or gravity", {true, HitLocation::LeftArm, WoundGrade::Disarmed},
                  {"Два обезоружен"}}));

// Each landed, non-disarming wound takes three lines, so 3 + 3 plus three separators make nine,
// with B's block first.
TEST(DuelReport, BothWoundedGivesNineLines) {
  DuelOutcome outcome;
  outcome.Wound1 = {true, HitLocation::Body, WoundGrade::Fatal};
  outcome.Wound2 = {true, HitLocation::Head, WoundGrade::Light};
  EXPECT_EQ(DuelReport(outcome, "A", "B"),
            Cp1251Lines({kSeparator, "B получил ранение", "Место попадания: голова", "Тяжесть ранения: лёгкое",
                         kSeparator, "A получил ранение", "Место попадания: корпус", "Тяжесть ранения: фатальное",
                         kSeparator}));
}

TEST(DuelReport, CharacterFromAnEmptyListHasAnEmptyName) {
  // Its value is 0, so the other character's blow always lands.
  PersTable list1("mdBat1");
  PersTable list2("mdBat2");
  testing::FillList(list1);
  AddCharacter(list2, "B", 199, 40);
  DuelRandom random;
  const DuelOutcome outcome = ResolveDuel(DuelSide{list1}, DuelSide{list2}, random);
  const std::vector<std::string> lines =
      DuelReport(outcome, list1.FieldByName("Name").AsString(), list2.FieldByName("Name").AsString());
  // B's missed blow takes one line and the 1st character's wound three, plus three separators; the
  // empty name leaves a leading space.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], Cp1251("B не получил ранений"));
  EXPECT_EQ(lines[3], Cp1251(" получил ранение"));
}

TEST(DuelReport, NamesAreWrittenAsStored) {
  DuelOutcome outcome;
  // A default outcome lands neither blow; the names keep their spaces and markup, and the empty
  // 2nd name leaves a leading space.
  const std::vector<std::string> lines = DuelReport(outcome, "  [b]x ", "");
  EXPECT_EQ(lines[1], Cp1251(" не получил ранений"));
  EXPECT_EQ(lines[3], Cp1251("  [b]x  не получил ранений"));
}

}  // namespace
}  // namespace tolvaro
