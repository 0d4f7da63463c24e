// The memo's texts as the duel page makes them, and texts from anyone's
// roster file: the sheet and the reports of the worked examples are whole,
// and nothing in a value becomes HTML or a link to load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "duel/duel_report.h"
#include "markup/markup_document.h"
#include "markup/markup_faults.h"
#include "roster/pers_record.h"
#include "roster/pers_table.h"
#include "sheet/memo_text.h"
#include "sheet/pers_sheet.h"
#include "tests/markup/markup_notation.h"
#include "tests/support/cp1251.h"
#include "tests/support/markup_invariants.h"

namespace tolvaro {
namespace {

using testing::Cp1251;

// Builds one record in a fresh table, sets only the listed fields as strings and renders the
// record's sheet as memo text; fields not listed stay unset.
std::string SheetText(const std::vector<std::pair<int, std::string>>& values) {
  PersTable list("mdBat1");
  AddPersFields(list);
  list.Open();
  list.Append();
  for (const auto& [field, text] : values) list.Field(field).SetAsString(text);
  list.Post();
  return MemoText(PersSheetLines(list));
}

// Fixed stats with the given login, name and description.
std::string WorkedSheet(const std::string& login, const std::string& name, const std::string& description) {
  return SheetText({{kLogin, login}, {kName, name}, {kS, "2"}, {kL, "3"}, {kK, "1"}, {kM, "300"}, {kR, "200"},
                    {kB, "150"}, {kE, "937"}, {kRE, "134"}, {kD, description}});
}

// Expected notation of one centred two-cell row, label then value.
std::string RowNotation(const char* label, const char* value) {
  return std::string("<tr> <td align=center id=oknt_bt> \"") + label +
         "\" </td> <td align=center id=oknt_bt> \"" + value + "\" </td> </tr> ~ ";
}

// The sheet nests a centred table inside [more] inside [priv]; the description follows the table,
// ends with a break, and every tag is closed.
TEST(MarkupOfTheSheet, WorkedExampleIsAWholeCentredTableInAFoldedPrivateBlock) {
  const std::string text = WorkedSheet("player1", Cp1251("Эльза"), Cp1251("Наёмница с севера."));
  const MarkupDocument document = ParseMarkup(text);
  EXPECT_EQ(MarkupFaultLines(document), std::vector<std::string>{Cp1251("Разметка цела")});
  EXPECT_EQ(testing::Notation(document, text),
            Cp1251("<priv=player1> <more=Эльза> <table align=center id=oknt> ~ " + RowNotation("Сила", "2") +
                   RowNotation("Ловкость", "3") + RowNotation("Красота", "1") + RowNotation("Фехтование", "300") +
                   RowNotation("Рукопашный бой", "200") + RowNotation("Бег", "150") + RowNotation("БЭ", "937") +
                   RowNotation("РЭ", "134") + "</table> ~ \"Наёмница с севера.\" BR </more> </priv> ~"));
  EXPECT_EQ(testing::MarkupInvariantBroken(document, text, true), "");
}

// Covers a two-line description, a trailing CRLF, an empty description, a name of two words, a
// login with a space, and a description with a stray ], an unknown [c] and HTML: each parses with
// no faults.
TEST(MarkupOfTheSheet, SheetsOfEmptyAndMultilineValuesAreWhole) {
  const std::vector<std::string> wholeSheets = {
      WorkedSheet("player1", Cp1251("Эльза"), Cp1251("Первая строка.\r\nВторая строка.")),
      WorkedSheet("player1", Cp1251("Эльза"), Cp1251("С переводом строки в конце.\r\n")),
      WorkedSheet("player1", Cp1251("Эльза Снежная"), ""),
      WorkedSheet("pla yer", Cp1251("Эльза"), "a]b [c] <b>x</b>"),
  };
  for (const std::string& text : wholeSheets) {
    EXPECT_EQ(ParseMarkup(text).faultCount, 0u) << text;
  }
}

// The sheet of an empty list leaves the login and the name empty: the
// forum cannot show "[priv=]" and "[more=]" as blocks.
TEST(MarkupOfTheSheet, EmptyLoginAndNameAreFaults) {
  const std::string text = SheetText({});
  EXPECT_EQ(MarkupFaultLines(ParseMarkup(text)),
            (std::vector<std::string>{Cp1251("Строка 1, символ 1: У тега [priv] нет значения"),
                                      Cp1251("Строка 1, символ 8: У тега [more] нет значения"),
                                      Cp1251("Строка 12, символ 1: Лишний закрывающий тег [/more]"),
                                      Cp1251("Строка 12, символ 8: Лишний закрывающий тег [/priv]")}));
}

TEST(MarkupOfTheSheet, ValuesThatBreakTheSheetAreFoundWhereTheyAre) {
  EXPECT_EQ(MarkupFaultLines(ParseMarkup(WorkedSheet("pla]yer", "x", "")))[0],
            Cp1251("Строка 1, символ 14: Значение тега [priv] оборвано знаком «]»"));
  EXPECT_EQ(MarkupFaultLines(ParseMarkup(SheetText({{kLogin, "a"}, {kName, "b"}, {kS, "1"}, {kD, "[/td]"}})))[0],
            Cp1251("Строка 11, символ 1: Лишний закрывающий тег [/td]"));
  EXPECT_EQ(MarkupFaultLines(ParseMarkup(WorkedSheet("a", "[b]", ""))),
            (std::vector<std::string>{Cp1251("Строка 1, символ 18: Значение тега [more] оборвано знаком «]»")}));
}

// The report gives the second name's wound first, then the first name's, each between separator
// lines; a landed wound adds location and grade lines, and a disarm is one line.
TEST(MarkupOfTheReport, WorkedReportsAreWholePlainLines) {
  DuelOutcome first;
  first.Wound1 = {.Landed = true, .Location = HitLocation::Head, .Grade = WoundGrade::Heavy};
  first.Wound2 = {.Landed = false, .Location = HitLocation::Head, .Grade = WoundGrade::Light};
  DuelOutcome second;
  second.Wound1 = {.Landed = false, .Location = HitLocation::Body, .Grade = WoundGrade::Light};
  second.Wound2 = {.Landed = true, .Location = HitLocation::RightArm, .Grade = WoundGrade::Disarmed};
  const std::string separator = "\"====================\" BR";

  const std::string firstText = MemoText(DuelReport(first, Cp1251("Страж"), Cp1251("Наёмник")));
  const MarkupDocument firstDocument = ParseMarkup(firstText);
  EXPECT_EQ(MarkupFaultLines(firstDocument), std::vector<std::string>{Cp1251("Разметка цела")});
  EXPECT_EQ(testing::Notation(firstDocument, firstText),
            Cp1251(separator + " \"Наёмник не получил ранений\" BR " + separator +
                   " \"Страж получил ранение\" BR \"Место попадания: голова\" BR"
                   " \"Тяжесть ранения: тяжелое\" BR " + separator));

  const std::string secondText = MemoText(DuelReport(second, Cp1251("Страж"), Cp1251("Наёмник")));
  const MarkupDocument secondDocument = ParseMarkup(secondText);
  EXPECT_EQ(secondDocument.faultCount, 0u);
  EXPECT_EQ(testing::Notation(secondDocument, secondText),
            Cp1251(separator + " \"Наёмник обезоружен\" BR " + separator + " \"Страж не получил ранений\" BR " +
                   separator));
}

// Values from a roster file of anyone: HTML and addresses are text, and
// only an http or https [url] is a link a click may open.
TEST(MarkupSafety, HtmlAndAddressesAreText) {
  // HTML, bare addresses, and [url] tags with non-web schemes, a space in the address and a < in
  // the address.
  const std::string text =
      "<img src=http://evil.example/x.png><a href=\"file:///etc/passwd\">x</a><script>alert(1)</script>"
      " http://evil.example file:///c:/windows\r\n"
      "[url=javascript:alert(1)]a[/url][url=file:///etc/passwd]b[/url][url]data:text/html,x[/url]"
      "[url=http://evil.example/ x]c[/url][url=https://example.org/<script>]d[/url]";
  const MarkupDocument document = ParseMarkup(text);
  // HTML and bare addresses stay one quoted text; [url]data:...[/url] keeps its address as text;
  // only the https address, free of spaces, carries the web mark.
  EXPECT_EQ(testing::Notation(document, text),
            "\"<img src=http://evil.example/x.png><a href=\"file:///etc/passwd\">x</a><script>alert(1)</script>"
            " http://evil.example file:///c:/windows\" BR "
            "<url=javascript:alert(1)> \"a\" </url> <url=file:///etc/passwd> \"b\" </url> "
            "<url=data:text/html,x> \"data:text/html,x\" </url> <url=http://evil.example/ x> \"c\" </url> "
            "<url=https://example.org/<script> web> \"d\" </url>");
  // Four faults, one for each [url] without the web mark.
  EXPECT_EQ(document.faultCount, 4u);
  EXPECT_EQ(testing::MarkupInvariantBroken(document, text, true), "");
}

}  // namespace
}  // namespace tolvaro
