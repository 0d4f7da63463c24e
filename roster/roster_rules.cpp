/*
 * Applies the roster's rules to mdPers through its field accessors: NewPers fills a new record's
 * defaults, and a SetField write into S, L, K, M, R or B recomputes E, RE and C with the formula
 * functions while the change stays pending.
 */
#include "roster/roster_rules.h"

#include <algorithm>

#include "roster/pers_formulas.h"
#include "roster/pers_record.h"

namespace tolvaro {
namespace {

constexpr PersField kRuleFields[] = {kS, kL, kK, kM, kR, kB};

// Truncates toward zero: a value of 2.9 reads as 2, and a null field reads as 0.
std::int32_t ReadStat(PersTable& table, PersField field) {
  return static_cast<std::int32_t>(table.Field(field).AsFloat());
}

}  // namespace

void RosterRules::NewPers() {
  if (!pers_.IsOpen()) pers_.Open();
  pers_.Insert();
  for (PersField field : {kS, kL, kK}) pers_.Field(field).SetAsFloat(1.0);
  for (PersField field : {kM, kR, kB}) pers_.Field(field).SetAsFloat(100.0);
  // Runs before Post, so the new record is committed with its derived values.
  PersFieldChange();
  pers_.Post();
}

void RosterRules::DeletePers() {
  if (pers_.RecordCount() > 0) pers_.Delete();
}

void RosterRules::SetField(int field, std::string_view text) {
  pers_.Edit();
  pers_.Field(field).SetAsString(text);
  AfterWrite(field);
}

void RosterRules::SetField(int field, double number) {
  pers_.Edit();
  pers_.Field(field).SetAsFloat(number);
  AfterWrite(field);
}

void RosterRules::AfterWrite(int field) {
  // Only the six rule fields start the recalculation, and the new value is not compared with the
  // old one.
  if (std::ranges::find(kRuleFields, field) != std::end(kRuleFields)) PersFieldChange();
}

void RosterRules::PersFieldChange() {
  PersStats stats;
  stats.S = ReadStat(pers_, kS);
  stats.L = ReadStat(pers_, kL);
  stats.K = ReadStat(pers_, kK);
  stats.M = ReadStat(pers_, kM);
  stats.R = ReadStat(pers_, kR);
  stats.B = ReadStat(pers_, kB);
  pers_.Field(kE).SetAsFloat(CalcE(stats));
  pers_.Field(kRE).SetAsFloat(CalcRE(stats));
  pers_.Field(kC).SetAsFloat(CalcC(stats));
}

}  // namespace tolvaro
