#pragma once

#include <memory>
#include <random>
#include <string>

#include "roster/cp1251_literal.h"
#include "roster/pers_formulas.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"

namespace tolvaro::bench {

// A roster of count characters with values as players make them: logins and
// names, attributes and skills in the editors' ranges, derived values from
// the formulas and a 200-byte description with a line break. The same count
// always gives the same roster.
inline std::unique_ptr<PersTable> MakeRoster(int count) {
  auto table = std::make_unique<PersTable>("mdPers");
  AddPersFields(*table);
  table->Open();
  std::mt19937 random(count);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const std::string words[] = {"Сила"_cp1251, "ловкость"_cp1251, "forest", "sword", "город"_cp1251,
                               "ranger", "страж"_cp1251, "old", "<b>", "north"};
  for (int i = 0; i < count; ++i) {
    PersStats stats{1 + below(5), 1 + below(5), 1 + below(5), 100 + 10 * below(91), 100 + 10 * below(91),
                    100 + 10 * below(91)};
    std::string description;
    while (description.size() < 200) description += words[below(10)] + (description.size() == 96 ? "\r\n" : " ");
    description.resize(200);
    PersRecord record(static_cast<std::size_t>(table->FieldCount()));
    auto text = [](std::string value) { return FieldValue{false, 0, std::move(value)}; };
    auto number = [](std::int32_t value) { return FieldValue{false, value, {}}; };
    record[kLogin] = text("player" + std::to_string(i));
    record[kName] = text("Персонаж "_cp1251 + std::to_string(i));
    record[kS] = number(stats.S);
    record[kL] = number(stats.L);
    record[kK] = number(stats.K);
    record[kM] = number(stats.M);
    record[kR] = number(stats.R);
    record[kB] = number(stats.B);
    record[kE] = number(CalcE(stats));
    record[kRE] = number(CalcRE(stats));
    record[kC] = number(CalcC(stats));
    record[kD] = text(description);
    table->InsertRecord(std::move(record));
  }
  return table;
}

}  // namespace tolvaro::bench
