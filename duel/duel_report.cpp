/*
 * Builds the lines of a duel's outcome report from a DuelOutcome and the two names. The report
 * opens, splits and closes with a separator. Between them come the second name's block for Wound2,
 * then the first name's block for Wound1. A block is one line for a disarmed or unharmed side, and
 * three for a landed blow, which add the place of the hit and the gravity.
 */
#include "duel/duel_report.h"

#include "roster/cp1251_literal.h"

namespace tolvaro {
namespace {

constexpr const char* kSeparator = "====================";
constexpr const char* kDisarmed = " обезоружен"_cp1251;
constexpr const char* kWounded = " получил ранение"_cp1251;
constexpr const char* kUnharmed = " не получил ранений"_cp1251;
constexpr const char* kPlaceOfHit = "Место попадания: "_cp1251;
constexpr const char* kGravity = "Тяжесть ранения: "_cp1251;

const char* LocationText(HitLocation location) {
  switch (location) {
    case HitLocation::Body: return "корпус"_cp1251;
    case HitLocation::RightArm: return "правая рука"_cp1251;
    case HitLocation::LeftArm: return "левая рука"_cp1251;
    case HitLocation::RightLeg: return "правая нога"_cp1251;
    case HitLocation::LeftLeg: return "левая нога"_cp1251;
    case HitLocation::Head: return "голова"_cp1251;
  }
  // A value outside the listed enumerators gives empty text.
  return "";
}

// Disarmed has no grade text: it never reaches the gravity line.
const char* GradeText(WoundGrade grade) {
  switch (grade) {
    case WoundGrade::Light: return "лёгкое"_cp1251;
    case WoundGrade::Heavy: return "тяжелое"_cp1251;
    case WoundGrade::Fatal: return "фатальное"_cp1251;
    case WoundGrade::Disarmed: break;
  }
  return "";
}

void AppendBlock(std::vector<std::string>& lines, std::string_view name, const Wound& wound) {
  const std::string who(name);
  // Disarmed is checked before Landed, so a disarmed side gets its single line even when the blow
  // landed.
  if (wound.Grade == WoundGrade::Disarmed) {
    lines.push_back(who + kDisarmed);
  } else if (wound.Landed) {
    lines.push_back(who + kWounded);
    lines.push_back(std::string(kPlaceOfHit) + LocationText(wound.Location));
    lines.push_back(std::string(kGravity) + GradeText(wound.Grade));
  } else {
    lines.push_back(who + kUnharmed);
  }
}

}  // namespace

std::vector<std::string> DuelReport(const DuelOutcome& outcome, std::string_view name1, std::string_view name2) {
  std::vector<std::string> lines;
  lines.emplace_back(kSeparator);
  AppendBlock(lines, name2, outcome.Wound2);
  lines.emplace_back(kSeparator);
  AppendBlock(lines, name1, outcome.Wound1);
  lines.emplace_back(kSeparator);
  return lines;
}

}  // namespace tolvaro
