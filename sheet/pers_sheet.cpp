#include "sheet/pers_sheet.h"

#include <array>

#include "roster/cp1251_literal.h"
#include "roster/pers_record.h"

namespace tolvaro {
namespace {

struct SheetRow {
  const char* label;
  PersField field;
};

// Fixed labels, not the window's captions (which spell some differently).
constexpr std::array<SheetRow, 8> kRows = {{
    {"Сила"_cp1251, kS},
    {"Ловкость"_cp1251, kL},
    {"Красота"_cp1251, kK},
    {"Фехтование"_cp1251, kM},
    {"Рукопашный бой"_cp1251, kR},
    {"Бег"_cp1251, kB},
    {"БЭ"_cp1251, kE},
    {"РЭ"_cp1251, kRE},
}};

constexpr const char* kCellOpen = "[td id=oknt_bt align=center]";

}  // namespace

std::vector<std::string> PersSheetLines(const PersTable& table) {
  // By name: a list that was never filled has no fields, and the lookup's
  // failure is the sheet's.
  const FieldReader login = table.FieldByName(PersFieldName(kLogin));
  const FieldReader name = table.FieldByName(PersFieldName(kName));
  std::vector<FieldReader> rowFields;
  rowFields.reserve(kRows.size());
  for (const SheetRow& row : kRows) rowFields.push_back(table.FieldByName(PersFieldName(row.field)));
  const FieldReader description = table.FieldByName(PersFieldName(kD));

  std::vector<std::string> lines;
  lines.reserve(12);
  lines.push_back("[priv=" + login.AsString() + "][more=" + name.AsString() + "][table id=oknt align=center]");
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    lines.push_back(std::string("[tr]") + kCellOpen + kRows[i].label + "[/td]" + kCellOpen + rowFields[i].AsString() +
                    "[/td][/tr]");
  }
  lines.emplace_back("[/table]");
  lines.push_back(description.AsString());
  lines.emplace_back("[/more][/priv]");
  return lines;
}

}  // namespace tolvaro
