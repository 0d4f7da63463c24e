/*
 * Checks that ParseMarkup turns Windows-1251 forum markup into the expected flat list of nodes,
 * written in Notation's one-line form, and that every result passes MarkupInvariantBroken. The
 * table-driven cases cover tags, values, line breaks, tables and text that only looks like markup;
 * the other tests cover the depth bound, parses that stop after a bounded number of nodes, and
 * MarkupOpenElements. Both markup and expected structure are written in UTF-8 and converted with
 * Cp1251 before comparison, because Notation copies the parsed bytes straight out of the text.
 */
#include "markup/markup_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/markup/markup_notation.h"
#include "tests/support/cp1251.h"
#include "tests/support/markup_invariants.h"

namespace tolvaro {
namespace {

using testing::Cp1251;
using testing::Notation;

// One table-driven parse: a name for the test, the markup, and the structure expected for it.
struct StructureCase {
  const char* name;
  const char* markup;     // UTF-8, made Windows-1251 for the parse
  const char* structure;  // Notation of the nodes

  // Makes gtest print only the case name in failure messages rather than a dump of the three
  // pointers.
  friend void PrintTo(const StructureCase& c, std::ostream* out) { *out << c.name; }
};

class MarkupStructureTest : public ::testing::TestWithParam<StructureCase> {};

// The expected structure is converted as well, since Text nodes and values in Notation are the
// Windows-1251 bytes of the parsed text. The last argument to MarkupInvariantBroken is true for a
// parse of the whole text and false for a bounded one, as the prefix tests below pass it.
TEST_P(MarkupStructureTest, ParsesAsTheForumShowsIt) {
  const std::string text = Cp1251(GetParam().markup);
  const MarkupDocument document = ParseMarkup(text);
  EXPECT_EQ(Notation(document, text), Cp1251(GetParam().structure));
  EXPECT_EQ(testing::MarkupInvariantBroken(document, text, true), "");
}

// The lambda names each generated test after its case, so every name in this list must be unique
// and usable as a test name.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupStructureTest,
    ::testing::Values(
        StructureCase{"Empty", "", ""},
        StructureCase{"PlainText", "Наёмница с севера.", R"("Наёмница с севера.")"},
        StructureCase{"InlineTags", "[b]a[/b][i]b[/i][u]c[/u][s]d[/s]",
                      R"(<b> "a" </b> <i> "b" </i> <u> "c" </u> <s> "d" </s>)"},
        StructureCase{"NamesInAnyCase", "[B]a[/b][CoLoR=Red]b[/COLOR]", R"(<b> "a" </b> <color=Red> "b" </color>)"},
        StructureCase{"EachKindOfLineBreakOnce", "a\r\nb\rc\nd\n\re", R"("a" BR "b" BR "c" BR "d" BR BR "e")"},
        StructureCase{"Values", "[color=#ff0000]a[/color][size=150]b[/size]",
                      R"(<color=#ff0000> "a" </color> <size=150> "b" </size>)"},
        StructureCase{"ValueWithBlanksAndBracket", "[more=Эльза [с] севера]x[/more]",
                      R"(<more=Эльза [с> " севера]x" </more>)"},
        StructureCase{"Link", "[url=http://example.org/a?b=c]сайт[/url]",
                      R"(<url=http://example.org/a?b=c web> "сайт" </url>)"},
        StructureCase{"LinkByItsContent", "[url]HTTPS://example.org[/url]",
                      R"(<url=HTTPS://example.org web> "HTTPS://example.org" </url>)"},
        StructureCase{"LinkWithTagsInsideHasNoAddress", "[url][b]http://a.org[/b][/url]",
                      R"(<url=> <b> "http://a.org" </b> </url>)"},
        StructureCase{"LinkOverTwoLinesHasNoAddress", "[url]http://a.org\r\nb[/url]",
                      R"(<url=> "http://a.org" BR "b" </url>)"},
        StructureCase{"Quote", "[quote]a[/quote][quote=Страж]b[/quote]",
                      R"(<quote> "a" </quote> <quote=Страж> "b" </quote>)"},
        StructureCase{"Table", "[table][tr][th]a[/th][td]b[/td][/tr][/table]",
                      R"(<table> <tr> <th> "a" </th> <td> "b" </td> </tr> </table>)"},
        StructureCase{"TableAttributes", "[table id=oknt align=center][tr][td ALIGN=Right Id=oknt_bt]a[/td][/tr][/table]",
                      R"(<table align=center id=oknt> <tr> <td align=right id=oknt_bt> "a" </td> </tr> </table>)"},
        StructureCase{"BlanksAndBreaksBetweenTablePartsHidden",
                      "[table]\r\n [tr]\t[td] a [/td] [td]\r\nb[/td]\r\n[/tr]\r\n[/table]",
                      R"(<table> ~ ~ <tr> ~ <td> " a " </td> ~ <td> BR "b" </td> ~ </tr> ~ </table>)"},
        StructureCase{"FoldedBlockForALogin", "[priv=player1][more=Эльза]текст[/more][/priv]",
                      R"(<priv=player1> <more=Эльза> "текст" </more> </priv>)"},
        StructureCase{"BlockTakesTheBreakAfterItsTags", "[center]\r\na\r\n\r\n[/center]\nb\r\n[/quote]",
                      R"(<center> ~ "a" BR BR </center> ~ "b" BR "[/quote]")"},
        StructureCase{"InlineTagsLeaveBreaks", "[b]\r\na[/b]\r\nb", R"(<b> BR "a" </b> BR "b")"},
        StructureCase{"UnknownTagsAreText", "[x]a[/x] [bold] [list][*]", R"("[x]a[/x] [bold] [list][*]")"},
        StructureCase{"KnownNamesInOtherFormsAreText", "[b=1]a [i x] [/u ] [center=c] [td align=middle]",
                      R"("[b=1]a [i x] [/u ] [center=c] [td align=middle]")"},
        StructureCase{"LoneBrackets", "a]b[c[[d]]", R"("a]b[c[[d]]")"},
        StructureCase{"UnclosedRunsToTheEnd", "[b]a\r\nb", R"(<b> "a" BR "b" </b*>)"},
        StructureCase{"UnclosedRunsToItsElementsEnd", "[quote][b]a[/quote]b",
                      R"(<quote> <b> "a" </b*> </quote> "b")"},
        StructureCase{"CrossedTags", "[b][i]a[/b]b[/i]", R"(<b> <i> "a" </i*> </b> "b[/i]")"},
        StructureCase{"StrayClosingTag", "a[/b]", R"("a[/b]")"},
        StructureCase{"CellOutsideARowIsText", "[table][td]a[/td][/table]", R"(<table> "[td]a[/td]" </table>)"},
        StructureCase{"RowOutsideATableIsText", "[tr][td]a[/td][/tr]", R"("[tr][td]a[/td][/tr]")"},
        StructureCase{"OtherTagsDirectlyInATableAreText", "[table][b]a[tr][/tr][/table]",
                      R"(<table> "[b]a" <tr> </tr> </table>)"},
        StructureCase{"TableInACell", "[table][tr][td][table][tr][td]a[/td][/tr][/table][/td][/tr][/table]",
                      R"(<table> <tr> <td> <table> <tr> <td> "a" </td> </tr> </table> </td> </tr> </table>)"},
        StructureCase{"LinkInALinkIsText", "[url=http://a.org][url=http://b.org]x[/url][/url]",
                      R"(<url=http://a.org web> "[url=http://b.org]x" </url> "[/url]")"},
        StructureCase{"ValuesThatAreNotThere", "[more=]a[/more][color]b[priv]",
                      R"("[more=]a[/more][color]b[priv]")"},
        StructureCase{"ValueWithoutItsBracket", "[color=red\r\n]a", R"("[color=red" BR "]a")"},
        StructureCase{"LoginWithABracketEndsItsTagEarly", "[priv=pla]yer][more=Эльза]a[/more][/priv]",
                      R"(<priv=pla> "yer]" <more=Эльза> "a" </more> </priv>)"}),
    [](const ::testing::TestParamInfo<StructureCase>& info) { return std::string(info.param.name); });

// With kMaxMarkupDepth + 2 opening quotes of 7 bytes each, the first kMaxMarkupDepth become
// elements and the last two stay one Text node of 14 bytes starting at byte 7 * kMaxMarkupDepth.
// Each element then closes without a tag, giving 2 * kMaxMarkupDepth + 1 nodes. The expected fault
// count is one per unclosed quote plus one per tag past the bound, with the first too-deep fault
// right after the unclosed ones.
TEST(MarkupDepth, TagsBeyondTheBoundAreText) {
  std::string text;
  for (std::size_t i = 0; i < kMaxMarkupDepth + 2; ++i) text += "[quote]";
  const MarkupDocument document = ParseMarkup(text);
  ASSERT_EQ(document.nodes.size(), 2 * kMaxMarkupDepth + 1);
  EXPECT_EQ(document.nodes[kMaxMarkupDepth].kind, MarkupNodeKind::Text);
  EXPECT_EQ(document.nodes[kMaxMarkupDepth].source, (MarkupSpan{7 * kMaxMarkupDepth, 14}));
  EXPECT_EQ(document.faults.front().kind, MarkupFaultKind::UnclosedTag);
  EXPECT_EQ(document.faults[kMaxMarkupDepth].kind, MarkupFaultKind::TooDeep);
  EXPECT_EQ(document.faultCount, kMaxMarkupDepth + 2);
  EXPECT_EQ(testing::MarkupInvariantBroken(document, text, true), "");
}

// A window asks for a bounded number of nodes: it gets the first ones,
// draws them, and closes what is open at their end.
TEST(MarkupPrefix, NodesStopAtTheBoundAndFaultsCoverTheWholeText) {
  // A bound of 6 stops after priv, more, table, tr, td and the Text "1", so shownSize ends right
  // after "1". The single fault lies after the shown nodes but is still reported, identical to the
  // whole parse.
  const std::string text = "[priv=a][more=b][table][tr][td]1[/td][/tr][/table]text[/more][/priv][/b]";
  const MarkupDocument whole = ParseMarkup(text);
  const MarkupDocument prefix = ParseMarkup(text, 6);

  ASSERT_EQ(prefix.nodes.size(), 6u);
  EXPECT_EQ(prefix.shownSize, std::string("[priv=a][more=b][table][tr][td]1").size());
  EXPECT_EQ(prefix.faults, whole.faults);
  EXPECT_EQ(prefix.faultCount, 1u);
  // Shown nodes keep the sources and parents of the whole parse. None has a partner here, because
  // no closing node falls within the first six.
  for (std::size_t i = 0; i < prefix.nodes.size(); ++i) {
    EXPECT_EQ(prefix.nodes[i].source, whole.nodes[i].source);
    EXPECT_EQ(prefix.nodes[i].parent, whole.nodes[i].parent);
    EXPECT_EQ(prefix.nodes[i].partner, kNoMarkupNode);
  }
  // All five elements shown are still open at the bound, which is what a caller has to close when
  // drawing the prefix.
  EXPECT_EQ(MarkupOpenElements(prefix, prefix.nodes.size()), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(testing::MarkupInvariantBroken(prefix, text, false), "");
}

// Text outside cells that a bounded parse leaves off is a fault all the same.
TEST(MarkupPrefix, FaultsAreTheSameAtEveryBound) {
  // The faults here include text outside cells and values that end badly. They must be reported
  // the same whatever the bound, including bound 0, where no node is kept at all.
  const std::string text = "[table]\r\n x [tr][td]a[/td][/tr][td]b[/td][/table][tr][more=][color=red\r\n";
  const MarkupDocument whole = ParseMarkup(text);
  ASSERT_EQ(whole.faultCount, 6u);
  // The bound runs up to and including the node count, so the last pass is a full parse, and only
  // that pass is checked as complete.
  for (std::size_t bound = 0; bound <= whole.nodes.size(); ++bound) {
    const MarkupDocument prefix = ParseMarkup(text, bound);
    EXPECT_EQ(prefix.faults, whole.faults) << bound << " nodes";
    EXPECT_EQ(testing::MarkupInvariantBroken(prefix, text, bound == whole.nodes.size()), "") << bound << " nodes";
  }
}

TEST(MarkupPrefix, OpenElementsAtAnyCount) {
  const std::string text = "[b]a[i]b[/i]c[/b]d";
  const MarkupDocument document = ParseMarkup(text);
  ASSERT_EQ(Notation(document, text), R"(<b> "a" <i> "b" </i> "c" </b> "d")");
  // One entry per count from 0 to 8 nodes. For example, after 3 nodes (<b> "a" <i>) both b at 0
  // and i at 2 are open; after 5, </i> has closed i; after 7, </b> has closed b.
  const std::vector<std::vector<std::size_t>> openAfter = {{}, {0}, {0}, {0, 2}, {0, 2}, {0}, {0}, {}, {}};
  for (std::size_t count = 0; count < openAfter.size(); ++count) {
    EXPECT_EQ(MarkupOpenElements(document, count), openAfter[count]) << count << " nodes";
  }
}

}  // namespace
}  // namespace tolvaro
