#include "sheet/pers_sheet.h"

#include <array>

#include "roster/pers_record.h"

namespace tolvaro {
namespace {

struct SheetRow {
  const char* label;
  PersField field;
};

// Fixed labels, not the window's captions (which spell some differently).
constexpr std::array<SheetRow, 8> kRows = {{
    {"\xD1\xE8\xEB\xE0", kS},                                      // Сила
    {"\xCB\xEE\xE2\xEA\xEE\xF1\xF2\xFC", kL},                      // Ловкость
    {"\xCA\xF0\xE0\xF1\xEE\xF2\xE0", kK},                          // Красота
    {"\xD4\xE5\xF5\xF2\xEE\xE2\xE0\xED\xE8\xE5", kM},              // Фехтование
    {"\xD0\xF3\xEA\xEE\xEF\xE0\xF8\xED\xFB\xE9 \xE1\xEE\xE9", kR},  // Рукопашный бой
    {"\xC1\xE5\xE3", kB},                                          // Бег
    {"\xC1\xDD", kE},                                              // БЭ
    {"\xD0\xDD", kRE},                                             // РЭ
}};

constexpr const char* kCellOpen = "[td id=oknt_bt align=center]";

}  // namespace

std::vector<std::string> PersSheetLines(PersTable& table) {
  // By name: a list that was never filled has no fields, and the lookup's
  // failure is the sheet's.
  const TableField login = table.FieldByName(PersFieldName(kLogin));
  const TableField name = table.FieldByName(PersFieldName(kName));
  std::vector<TableField> rowFields;
  rowFields.reserve(kRows.size());
  for (const SheetRow& row : kRows) rowFields.push_back(table.FieldByName(PersFieldName(row.field)));
  const TableField description = table.FieldByName(PersFieldName(kD));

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
