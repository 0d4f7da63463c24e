/*
 * Tests MarkupFaultLines, which renders the faults ParseMarkup finds as lines "Строка N, символ M:
 * ...", one "Разметка цела" line when there are none, and a count of the remainder once the list
 * reaches kMaxMarkupFaults. Each case also requires MarkupInvariantBroken to return an empty
 * string. Texts go through Cp1251, where each Cyrillic letter is one byte.
 */
#include "markup/markup_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/markup_document.h"
#include "tests/support/cp1251.h"
#include "tests/support/markup_invariants.h"

namespace tolvaro {
namespace {

using testing::Cp1251;
using testing::Cp1251Lines;

// A named markup text with the exact fault lines it must give, in order.
struct FaultCase {
  const char* name;
  const char* markup;
  std::vector<std::string> lines;

  // Prints a case by its name in test output.
  friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class MarkupFaultListTest : public ::testing::TestWithParam<FaultCase> {};

// The name doubles as the gtest case name through the lambda at the end of the instantiation.
TEST_P(MarkupFaultListTest, OneLinePerFaultWithItsPlace) {
  const std::string text = Cp1251(GetParam().markup);
  const MarkupDocument document = ParseMarkup(text);
  EXPECT_EQ(MarkupFaultLines(document), Cp1251Lines(GetParam().lines));
  EXPECT_EQ(testing::MarkupInvariantBroken(document, text, true), "");
}

INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupFaultListTest,
    ::testing::Values(
        FaultCase{"Whole", "[b]a[/b] [x] ]", {"Разметка цела"}},
        FaultCase{"BalancedBracketsAfterAValue", "[color=red]см. [1][/color]", {"Разметка цела"}},
        FaultCase{"Unclosed", "а\r\n  [b]б", {"Строка 2, символ 3: Тег [b] не закрыт"}},
        FaultCase{"Stray", "аб\r\nв[/i]", {"Строка 2, символ 2: Лишний закрывающий тег [/i]"}},
        FaultCase{"Crossed",
                  "[b][i][u]а[/b][/i]",
                  {"Строка 1, символ 11: Теги закрыты не по порядку: [/b] при открытом [u]",
                   "Строка 1, символ 11: Теги закрыты не по порядку: [/b] при открытом [i]",
                   "Строка 1, символ 15: Лишний закрывающий тег [/i]"}},
        FaultCase{"CellOutsideRow",
                  "[table][th]а[/th][/table]",
                  {"Строка 1, символ 8: Ячейка [th] вне строки [tr]",
                   "Строка 1, символ 13: Лишний закрывающий тег [/th]"}},
        FaultCase{"RowOutsideTable",
                  "[tr][/tr]",
                  {"Строка 1, символ 1: Строка [tr] вне таблицы [table]",
                   "Строка 1, символ 5: Лишний закрывающий тег [/tr]"}},
        FaultCase{"TextOutsideCell",
                  "[table]\r\n  текст\r\n[tr][/tr][/table]",
                  {"Строка 2, символ 3: Текст в таблице вне ячейки"}},
        FaultCase{"TagOutsideCell",
                  "[table][tr][b]а[/b][/tr][/table]",
                  {"Строка 1, символ 12: Тег [b] в таблице вне ячейки",
                   "Строка 1, символ 16: Лишний закрывающий тег [/b]"}},
        FaultCase{"LoginWithAClosingBracket",
                  "[priv=pla]yer][more=Эльза]а[/more][/priv]",
                  {"Строка 1, символ 14: Значение тега [priv] оборвано знаком «]»"}},
        FaultCase{"NameWithAClosingBracket",
                  "[priv=a][more=Эль]за][table]",
                  {"Строка 1, символ 1: Тег [priv] не закрыт", "Строка 1, символ 9: Тег [more] не закрыт",
                   "Строка 1, символ 21: Значение тега [more] оборвано знаком «]»",
                   "Строка 1, символ 22: Тег [table] не закрыт"}},
        FaultCase{"Unfinished", "а [size=5\r\nб]", {"Строка 1, символ 3: Тег [size] не дописан: нет «]» до конца строки"}},
        FaultCase{"MissingValue",
                  "[more=][more]",
                  {"Строка 1, символ 1: У тега [more] нет значения", "Строка 1, символ 8: У тега [more] нет значения"}},
        FaultCase{"AddressesThatAreNotWeb",
                  "[url=file:///etc/passwd]а[/url] [url]javascript:alert(1)[/url]",
                  {"Строка 1, символ 1: Ссылка не на http:// или https://, показана текстом",
                   "Строка 1, символ 33: Ссылка не на http:// или https://, показана текстом"}},
        FaultCase{"LinkInLink",
                  "[url]http://a.org[url]http://b.org[/url][/url]",
                  {"Строка 1, символ 1: Ссылка не на http:// или https://, показана текстом",
                   "Строка 1, символ 18: Ссылка внутри ссылки",
                   "Строка 1, символ 41: Лишний закрывающий тег [/url]"}},
        FaultCase{"PlacesAfterEachKindOfBreak", "а\rб\nв\r\n\r\nг[/s]", {"Строка 5, символ 2: Лишний закрывающий тег [/s]"}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Number of stray closing tags after one unclosed [b], with the last line the list must end with.
struct CapCase {
  std::size_t strayTags;
  const char* lastLine;

  friend void PrintTo(const CapCase& c, std::ostream* out) { *out << c.strayTags << " stray tags"; }
};

// Runs the cap test for each count.
class MarkupFaultCapTest : public ::testing::TestWithParam<CapCase> {};

// The list keeps the first faults by place, wherever they were found: the
// unclosed tag at the start is found last.
TEST_P(MarkupFaultCapTest, KeepsTheFirstAndCountsTheRest) {
  // Layout: "[b]" at offset 0, then stray "[/i]" number j at offset 3 + 4j.
  std::string text = "[b]";
  for (std::size_t i = 0; i < GetParam().strayTags; ++i) text += "[/i]";
  const MarkupDocument document = ParseMarkup(text);
  // The count covers every fault, even those past the cap.
  EXPECT_EQ(document.faultCount, GetParam().strayTags + 1);
  ASSERT_EQ(document.faults.size(), kMaxMarkupFaults);
  EXPECT_EQ(document.faults.front().kind, MarkupFaultKind::UnclosedTag);
  // The cap keeps the unclosed tag and kMaxMarkupFaults - 1 strays, the last of them at j =
  // kMaxMarkupFaults - 2; offsets here are zero-based bytes, while the lines count characters from
  // 1.
  EXPECT_EQ(document.faults.back().offset, 3 + 4 * (kMaxMarkupFaults - 2));
  const std::vector<std::string> lines = MarkupFaultLines(document);
  // One extra line gives the number of faults left out.
  ASSERT_EQ(lines.size(), kMaxMarkupFaults + 1);
  EXPECT_EQ(lines.back(), Cp1251(GetParam().lastLine));
  EXPECT_EQ(testing::MarkupInvariantBroken(document, text, true), "");
}

// With 1000 strays there are 1001 faults and the remainder is 1, so the cap is 1000. The plural
// follows the last digits: 1, 21 and 10001 take "ошибка"; 2 and 22 take "ошибки"; 5, 11, 14 and
// 111 take "ошибок".
INSTANTIATE_TEST_SUITE_P(Markup, MarkupFaultCapTest,
                         ::testing::Values(CapCase{1000, "И ещё 1 ошибка"}, CapCase{1001, "И ещё 2 ошибки"},
                                           CapCase{1004, "И ещё 5 ошибок"}, CapCase{1010, "И ещё 11 ошибок"},
                                           CapCase{1013, "И ещё 14 ошибок"}, CapCase{1020, "И ещё 21 ошибка"},
                                           CapCase{1021, "И ещё 22 ошибки"}, CapCase{1110, "И ещё 111 ошибок"},
                                           CapCase{11000, "И ещё 10001 ошибка"}));

}  // namespace
}  // namespace tolvaro
