// Two duel sides with whatever a roster file or the controls could give them
// and more: values null, zero, negative or at the 32-bit limits, any options,
// bonuses and numbers of opponents, lists never filled or empty, and a random
// source at any point of its sequence. The duel either yields an outcome
// whose chances are finite and whose report lines are exactly those of its
// wounds, or fails with one of its own messages, having used four draws
// either way. The sheet of the 1st side's list has its twelve items or fails
// with the list's field lookup message. The extended-precision chances of the
// software emulation agree with the hardware's bit for bit.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "duel/duel_chances.h"
#include "duel/duel_random.h"
#include "duel/duel_report.h"
#include "duel/duel_resolution.h"
#include "fuzz/fuzz_failure.h"
#include "roster/error.h"
#include "roster/integer_text.h"
#include "roster/pers_record.h"
#include "sheet/pers_sheet.h"
#include "tests/support/cp1251.h"

namespace {

using tolvaro::DuelOutcome;
using tolvaro::DuelSide;
using tolvaro::PersTable;
using tolvaro::fuzzing::Fail;

constexpr std::int32_t kInt32Extremes[] = {0, 1, -1, 199, 40, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max(), -100, 100, 2, 4, 5};

// The values that matter, numbers of a few thousand (where powers of 1.5
// leave the range of doubles), and any others.
std::int32_t PickInteger(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: return input.PickValueInArray(kInt32Extremes);
    case 1: return input.ConsumeIntegralInRange(-3000, 3000);
    default: return input.ConsumeIntegral<std::int32_t>();
  }
}

// A duel list as the duel page could hold it: never filled (no character
// fields), filled but empty, or holding one or two characters with the last
// one current.
void FillList(FuzzedDataProvider& input, PersTable& list) {
  const int kind = input.ConsumeIntegralInRange(0, 3);
  if (kind == 0) return;
  tolvaro::AddPersFields(list);
  list.Open();
  for (int count = 1; count < kind; ++count) {
    list.Append();
    for (int field = tolvaro::kLogin; field < tolvaro::kPersFieldCount; ++field) {
      if (input.ConsumeBool()) continue;  // null
      tolvaro::TableField target = list.Field(field);
      if (target.Kind() == tolvaro::FieldKind::Text) {
        target.SetAsString(input.ConsumeRandomLengthString(60));
      } else {
        target.SetAsFloat(PickInteger(input));
      }
    }
    list.Post();
  }
}

void ReadSide(FuzzedDataProvider& input, DuelSide& side) {
  side.NoWeapon = input.ConsumeBool();
  side.Disarm = input.ConsumeBool();
  side.NoKill = input.ConsumeBool();
  side.NoCripple = input.ConsumeBool();
  if (input.ConsumeBool()) {
    side.Bonus = input.ConsumeIntegralInRange(-100, 100);
    side.Amount = input.ConsumeIntegralInRange(1, 4);
  } else {
    side.Bonus = PickInteger(input);
    side.Amount = PickInteger(input);
  }
}

std::string Text(const char* utf8) { return tolvaro::testing::Cp1251(utf8); }

// The report as its wounds say it should read.
std::vector<std::string> ExpectedReport(const DuelOutcome& outcome, const std::string& name1,
                                        const std::string& name2) {
  static const std::string kDisarmed = Text(" обезоружен");
  static const std::string kWounded = Text(" получил ранение");
  static const std::string kUnharmed = Text(" не получил ранений");
  static const std::string kPlace = Text("Место попадания: ");
  static const std::string kGravity = Text("Тяжесть ранения: ");
  static const std::vector<std::string> kLocations = {Text("корпус"),      Text("правая рука"), Text("левая рука"),
                                                      Text("правая нога"), Text("левая нога"),  Text("голова")};
  static const std::vector<std::string> kGrades = {Text("лёгкое"), Text("тяжелое"), Text("фатальное")};
  const std::string separator(20, '=');
  std::vector<std::string> lines{separator};
  const auto block = [&](const std::string& name, const tolvaro::Wound& wound) {
    if (wound.Grade == tolvaro::WoundGrade::Disarmed) {
      lines.push_back(name + kDisarmed);
    } else if (wound.Landed) {
      lines.push_back(name + kWounded);
      lines.push_back(kPlace + kLocations.at(static_cast<std::size_t>(wound.Location) - 1));
      lines.push_back(kGravity + kGrades.at(static_cast<std::size_t>(wound.Grade) - 1));
    } else {
      lines.push_back(name + kUnharmed);
    }
    lines.push_back(separator);
  };
  block(name2, outcome.Wound2);
  block(name1, outcome.Wound1);
  return lines;
}

tolvaro::HitLocation ExpectedLocation(std::int32_t draw) {
  if (draw >= 40) return tolvaro::HitLocation::Body;
  if (draw >= 20) return tolvaro::HitLocation::RightArm;
  if (draw >= 15) return tolvaro::HitLocation::LeftArm;
  if (draw >= 10) return tolvaro::HitLocation::RightLeg;
  if (draw >= 5) return tolvaro::HitLocation::LeftLeg;
  return tolvaro::HitLocation::Head;
}

void CheckWound(const tolvaro::Wound& wound, std::int32_t placeDraw, double chance, std::int32_t attackDraw,
                const DuelSide& attacker) {
  if (wound.Location != ExpectedLocation(placeDraw)) Fail("location does not follow its draw");
  if (wound.Landed != (chance > attackDraw)) Fail("landing does not follow chance and draw");
  if (wound.Grade < tolvaro::WoundGrade::Light || wound.Grade > tolvaro::WoundGrade::Disarmed) Fail("bad grade");
  if (wound.Grade == tolvaro::WoundGrade::Disarmed && !(attacker.Disarm && wound.Landed)) {
    Fail("disarmed without an attempt or without a landed blow");
  }
}

std::string ValueField(const DuelSide& side) { return side.NoWeapon ? "RE" : "E"; }

// The value a side fights with, as the list reads it (0 without records).
double SideValue(const DuelSide& side) {
  const int field = side.List.FieldIndex(ValueField(side));
  return field >= 0 ? tolvaro::ValueAsFloat(side.List.Def(field).kind, side.List.CurrentValue(field)) : 0.0;
}

void CheckDuel(FuzzedDataProvider& input, PersTable& list1, PersTable& list2) {
  DuelSide first{list1};
  DuelSide second{list2};
  ReadSide(input, first);
  ReadSide(input, second);
  tolvaro::DuelRandom random;
  tolvaro::DuelRandom expectedRandom;
  const int advance = input.ConsumeIntegralInRange(0, 4095);
  for (int i = 0; i < advance; ++i) {
    random.Next(100);
    expectedRandom.Next(100);
  }
  tolvaro::DuelDraws expectedDraws{};
  for (std::int32_t& draw : expectedDraws) draw = expectedRandom.Next(100);

  DuelOutcome outcome;
  try {
    outcome = tolvaro::ResolveDuel(first, second, random);
  } catch (const tolvaro::Error& e) {
    if (random.Seed() != expectedRandom.Seed()) Fail("a failed duel did not use exactly four draws");
    const std::string message = e.what();
    if (!list1.FindField("E")) {
      if (message != "mdBat1: Field '" + ValueField(first) + "' not found") Fail("1st list: " + message);
    } else if (!list2.FindField("E")) {
      if (message != "mdBat2: Field '" + ValueField(second) + "' not found") Fail("2nd list: " + message);
    } else if (message != tolvaro::kInvalidFloatOperation && message != tolvaro::kFloatDivisionByZero) {
      Fail("unexpected failure: " + message);
    } else if (message == tolvaro::kFloatDivisionByZero && SideValue(first) >= 0 && SideValue(second) >= 0 &&
               first.Bonus >= -100 && second.Bonus >= -100 && first.Amount <= 4 && second.Amount <= 4 &&
               first.Amount >= 1 && second.Amount >= 1) {
      Fail("a zero sum of values that are not below zero");
    }
    return;
  }
  if (random.Seed() != expectedRandom.Seed()) Fail("a duel did not use exactly four draws");
  if (outcome.Draws != expectedDraws) Fail("draws differ from the random sequence");
  if (!std::isfinite(outcome.Chance1) || !std::isfinite(outcome.Chance2)) {
    Fail("chances " + std::to_string(outcome.Chance1) + " and " + std::to_string(outcome.Chance2));
  }
  CheckWound(outcome.Wound2, outcome.Draws[0], outcome.Chance1, outcome.Draws[2], first);
  CheckWound(outcome.Wound1, outcome.Draws[1], outcome.Chance2, outcome.Draws[3], second);

  const std::string name1 = list1.FieldByName("Name").AsString();
  const std::string name2 = list2.FieldByName("Name").AsString();
  if (tolvaro::DuelReport(outcome, name1, name2) != ExpectedReport(outcome, name1, name2)) {
    Fail("report lines differ from the wounds");
  }
}

void CheckSheet(PersTable& list) {
  std::vector<std::string> lines;
  try {
    lines = tolvaro::PersSheetLines(list);
  } catch (const tolvaro::Error& e) {
    if (list.FindField("Login") || std::string(e.what()) != "mdBat1: Field 'Login' not found") {
      Fail(std::string("sheet failed: ") + e.what());
    }
    return;
  }
  if (lines.size() != 12) Fail("sheet of " + std::to_string(lines.size()) + " items");
  const char* const rowFields[] = {"S", "L", "K", "M", "R", "B", "E", "RE"};
  for (std::size_t row = 0; row < 8; ++row) {
    const std::string cell = "[/td][td id=oknt_bt align=center]" + list.FieldByName(rowFields[row]).AsString() +
                             "[/td][/tr]";
    if (!lines[row + 1].starts_with("[tr][td id=oknt_bt align=center]") || !lines[row + 1].ends_with(cell)) {
      Fail("sheet row " + std::to_string(row + 1) + ": " + lines[row + 1]);
    }
  }
  const std::string head = "[priv=" + list.FieldByName("Login").AsString() + "][more=" +
                           list.FieldByName("Name").AsString() + "][table id=oknt align=center]";
  if (lines[0] != head || lines[9] != "[/table]" || lines[10] != list.FieldByName("D").AsString() ||
      lines[11] != "[/more][/priv]") {
    Fail("sheet frame differs");
  }
}

// Both ways of working out the chances in the extended format agree on any
// finite values, the faults included.
void CheckChances(FuzzedDataProvider& input) {
  if constexpr (tolvaro::kLongDoubleIsExtended) {
    const double a = input.ConsumeFloatingPoint<double>();
    const double b = input.ConsumeBool() ? -a * input.ConsumeFloatingPoint<double>() : input.ConsumeFloatingPoint<double>();
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    std::string hardware;
    std::string software;
    try {
      const auto chances = tolvaro::DuelChancesIn<long double>(a, b);
      hardware = std::to_string(std::bit_cast<std::uint64_t>(chances.Chance1)) + " " +
                 std::to_string(std::bit_cast<std::uint64_t>(chances.Chance2));
    } catch (const tolvaro::Error& e) {
      hardware = e.what();
    }
    try {
      const auto chances = tolvaro::DuelChancesIn<tolvaro::ExtendedReal>(a, b);
      software = std::to_string(std::bit_cast<std::uint64_t>(chances.Chance1)) + " " +
                 std::to_string(std::bit_cast<std::uint64_t>(chances.Chance2));
    } catch (const tolvaro::Error& e) {
      software = e.what();
    }
    if (hardware != software) Fail("chances of " + std::to_string(a) + ", " + std::to_string(b) + ": hardware " +
                                   hardware + ", software " + software);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  PersTable list1("mdBat1");
  PersTable list2("mdBat2");
  FillList(input, list1);
  FillList(input, list2);
  CheckDuel(input, list1, list2);
  CheckSheet(list1);
  CheckChances(input);
  return 0;
}
