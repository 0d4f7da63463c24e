/*
 * Turns a parsed document's faults into lines the user reads, in Windows-1251: each kept fault
 * becomes its place followed by MarkupFaultText's wording, and a count of the rest ends the list.
 * All the wording is _cp1251 literals converted at compile time, and the ASCII digits from
 * std::to_string are the same bytes in that code page.
 */
#include "markup/markup_faults.h"

#include "markup/markup_tags.h"
#include "roster/cp1251_literal.h"

namespace tolvaro {

const char* const kMarkupWhole = "Разметка цела"_cp1251;

namespace {

// Built by appending: GCC's overlap check at -O3 takes a literal put in
// front of a string for an overlapping copy.
std::string Tag(std::string_view opening, MarkupTag tag) {
  std::string text(opening);
  text += InfoOf(tag).name;
  text += ']';
  return text;
}

std::string OpeningTag(MarkupTag tag) { return Tag("[", tag); }

std::string ClosingTag(MarkupTag tag) { return Tag("[/", tag); }

// "ошибка", "ошибки" or "ошибок", as the number before it asks.
const char* FaultsWord(std::size_t count) {
  const std::size_t lastTwo = count % 100;
  const std::size_t last = count % 10;
  // Russian count agreement: 21 gives ошибка, 23 gives ошибки, and 11, 12 and 25 give ошибок,
  // since a lastTwo from 11 to 14 always takes the last form.
  if (last == 1 && lastTwo != 11) return "ошибка"_cp1251;
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return "ошибки"_cp1251;
  return "ошибок"_cp1251;
}

}  // namespace

std::string MarkupFaultText(const MarkupFault& fault) {
  const std::string tag = OpeningTag(fault.tag);
  switch (fault.kind) {
    case MarkupFaultKind::UnclosedTag: return "Тег "_cp1251 + tag + " не закрыт"_cp1251;
    case MarkupFaultKind::StrayCloseTag: return "Лишний закрывающий тег "_cp1251 + ClosingTag(fault.tag);
    case MarkupFaultKind::CrossedTags:
      // closedBy is the tag whose closing ended this still-open one, as CloseTag records it.
      return "Теги закрыты не по порядку: "_cp1251 + ClosingTag(fault.closedBy) + " при открытом "_cp1251 + tag;
    case MarkupFaultKind::CellOutsideRow: return "Ячейка "_cp1251 + tag + " вне строки [tr]"_cp1251;
    case MarkupFaultKind::RowOutsideTable: return "Строка [tr] вне таблицы [table]"_cp1251;
    case MarkupFaultKind::TagOutsideCell: return "Тег "_cp1251 + tag + " в таблице вне ячейки"_cp1251;
    case MarkupFaultKind::TextOutsideCell: return "Текст в таблице вне ячейки"_cp1251;
    case MarkupFaultKind::ValueCutByBracket: return "Значение тега "_cp1251 + tag + " оборвано знаком «]»"_cp1251;
    case MarkupFaultKind::UnfinishedTag: return "Тег "_cp1251 + tag + " не дописан: нет «]» до конца строки"_cp1251;
    case MarkupFaultKind::MissingValue: return "У тега "_cp1251 + tag + " нет значения"_cp1251;
    case MarkupFaultKind::NotWebAddress: return "Ссылка не на http:// или https://, показана текстом"_cp1251;
    case MarkupFaultKind::LinkInLink: return "Ссылка внутри ссылки"_cp1251;
    case MarkupFaultKind::TooDeep: return "Тег "_cp1251 + tag + " вложен слишком глубоко"_cp1251;
  }
  // Reached only for a value outside the listed kinds; the text is then empty.
  return {};
}

std::vector<std::string> MarkupFaultLines(const MarkupDocument& document) {
  // Tests faultCount, which counts every fault found, not only the kept list.
  if (document.faultCount == 0) return {kMarkupWhole};
  std::vector<std::string> lines;
  // The extra slot is for the closing "И ещё" line.
  lines.reserve(document.faults.size() + 1);
  for (const MarkupFault& fault : document.faults) {
    lines.push_back("Строка "_cp1251 + std::to_string(fault.line) + ", символ "_cp1251 + std::to_string(fault.column) +
                    ": " + MarkupFaultText(fault));
  }
  // faults holds only the kept ones, so the difference counts those dropped: 27 found and 20 kept
  // gives "И ещё 7 ошибок".
  const std::size_t more = document.faultCount - document.faults.size();
  if (more > 0) lines.push_back("И ещё "_cp1251 + std::to_string(more) + " " + FaultsWord(more));
  return lines;
}

}  // namespace tolvaro
