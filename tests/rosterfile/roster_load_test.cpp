/*
 * Checks how LoadRosterText and LoadRoster turn roster text into table rows, using a fixture that
 * pairs the table with its RosterRules. The texts are mostly built with RecordText, so each test
 * writes only the pairs it cares about, and Snapshot compares whole tables before and after a
 * load. Together the cases fix the reader's rules. Records come out in reverse file order, and
 * RecIds that do not rise are renumbered. Tags inside values, line breaks, zero bytes and stray
 * text each have a fixed outcome. A bad integer throws Error and leaves the table as it was, and
 * observers hear one reset per load.
 */
#include <gtest/gtest.h>

#include "roster/error.h"
#include "roster/pers_record.h"
#include "roster/roster_rules.h"
#include "roster/table_observer.h"
#include "rosterfile/roster_file.h"
#include "tests/rosterfile/example_roster.h"
#include "tests/support/roster_test_support.h"
#include "tests/support/table_snapshot.h"
#include "tests/support/counting_observer.h"
#include "tests/support/cp1251.h"
#include "tests/support/failure_of.h"

namespace tolvaro {
namespace {

using testing::AddExampleCharacters;
using testing::AppendCharacter;
using testing::Cp1251;
using testing::FailureOf;
using testing::FieldTexts;
using testing::kExampleFile;
using testing::PersTableWithFields;
using testing::RecordText;
using testing::RowText;
using testing::Snapshot;
using testing::TempFolder;
using testing::WriteFileBytes;

// The roster as the window holds it, with its rules beside it.
class RosterLoad : public ::testing::Test {
 protected:
  // Reads the bytes straight as roster text, with no file in between; LoadFile below takes a path
  // instead, where a missing file is no error.
  void Load(const std::string& bytes) {
    LoadRosterText(table_, bytes);
  }
  void LoadFile(const std::string& path) {
    LoadRoster(table_, path);
  }
  void AddExample() {
    AddExampleCharacters(table_);
  }
  std::string Text(std::size_t row, PersField field) const { return RowText(table_, row, field); }
  // One text per row, from row 0 on, so expectations are written in table order, which after a
  // load is the reverse of file order.
  std::vector<std::string> Column(PersField field) const {
    std::vector<std::string> values;
    for (std::size_t row = 0; row < table_.RowCount(); ++row) values.push_back(Text(row, field));
    return values;
  }
  // Reads the stored isNull flag, which tells an empty value from an absent one: a Login read as
  // "" is not null, while an empty S pair makes S null.
  bool IsNull(std::size_t row, PersField field) const { return table_.Row(row).at(field).isNull; }
  // The table after a load of a file without records: open, empty, one
  // blank pending record numbered 1.
  void ExpectBlankPending() const {
    EXPECT_TRUE(table_.IsOpen());
    EXPECT_EQ(table_.RecordCount(), 0u);
    ASSERT_EQ(table_.RowCount(), 1u);
    // Insert state with Modified false: the blank record is pending but untouched, so the next
    // move drops it, as FileWithoutRecords shows.
    EXPECT_EQ(table_.State(), TableState::Insert);
    EXPECT_FALSE(table_.Modified());
    EXPECT_EQ(Text(0, kRecId), "1");
    // Only RecId is checked on its own; every field from kLogin to the last must be null.
    for (int field = kLogin; field < kPersFieldCount; ++field) EXPECT_TRUE(IsNull(0, PersField(field)));
  }

  // Declared before roster_, so the table is built before the rules that take it and is destroyed
  // after them.
  PersTableWithFields table_;
  RosterRules roster_{table_};
};

// The table ends with Scout as row 0 and Hero below it, the reverse of the file's order, with the
// cursor on the first row in Browse.
TEST_F(RosterLoad, ExampleFileGivesTheCharactersInReverseOrder) {
  TempFolder folder;
  WriteFileBytes(folder.File("roster.sav"), kExampleFile);
  LoadFile(folder.File("roster.sav"));

  ASSERT_EQ(table_.RecordCount(), 2u);
  EXPECT_EQ(table_.State(), TableState::Browse);
  EXPECT_EQ(table_.CurrentRow(), 0u);
  EXPECT_FALSE(table_.Eof());
  EXPECT_EQ(Column(kRecId), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(Column(kName), (std::vector<std::string>{"Scout", "Hero"}));
  EXPECT_EQ(Column(kLogin), (std::vector<std::string>{"", "player1"}));
  EXPECT_EQ(Column(kD), (std::vector<std::string>{"", "First line\r\nsecond line"}));
  for (std::size_t row = 0; row < 2; ++row) {
    EXPECT_FALSE(IsNull(row, kLogin));
    EXPECT_EQ(Text(row, kS), "1");
    EXPECT_EQ(Text(row, kL), "1");
    EXPECT_EQ(Text(row, kK), "1");
    EXPECT_EQ(Text(row, kM), "100");
    EXPECT_EQ(Text(row, kR), "100");
    EXPECT_EQ(Text(row, kB), "100");
    EXPECT_EQ(Text(row, kE), "199");
    EXPECT_EQ(Text(row, kRE), "40");
    EXPECT_EQ(Text(row, kC), "0");
  }
}

// First load gives Scout 2, Hero 1; saving writes that order, and reloading keeps Scout's 2,
// renumbers Hero's 1 (it does not rise above 2) to 3, and puts Hero first; the third load puts
// Scout first again.
TEST_F(RosterLoad, EachSaveAndLoadReversesTheOrder) {
  Load(kExampleFile);
  Load(SaveRosterText(table_));
  EXPECT_EQ(Column(kName), (std::vector<std::string>{"Hero", "Scout"}));
  EXPECT_EQ(Column(kRecId), (std::vector<std::string>{"3", "2"}));
  EXPECT_EQ(table_.CurrentRow(), 0u);
  Load(SaveRosterText(table_));
  EXPECT_EQ(Column(kName), (std::vector<std::string>{"Scout", "Hero"}));
}

// RecId 7 is kept, 3 does not rise and becomes 8, so MaxRecId is 8 and the next new character gets
// 9.
TEST_F(RosterLoad, NumberingGoesOnFromTheLoadsHighest) {
  Load(RecordText({{"RecId", "7"}}) + RecordText({{"RecId", "3"}}));
  EXPECT_EQ(table_.MaxRecId(), 8);
  roster_.NewPers();
  EXPECT_EQ(Text(*table_.CurrentRow(), kRecId), "9");
}

struct RecIdCase {
  std::vector<const char*> read;        // RecId pairs in file order; nullptr: no pair
  std::vector<std::string> tableOrder;  // RecIds from the first row on
};

class RecIdNumbering : public RosterLoad, public ::testing::WithParamInterface<RecIdCase> {};

TEST_P(RecIdNumbering, KeepsOnlyValuesThatRise) {
  std::string file;
  for (const char* recId : GetParam().read) {
    // A nullptr entry still writes a Name pair, so the record exists but has no RecId pair at all.
    file += recId == nullptr ? RecordText({{"Name", "x"}}) : RecordText({{"RecId", recId}});
  }
  Load(file);
  EXPECT_EQ(Column(kRecId), GetParam().tableOrder);
}

// For {"0","-4","$10"}, 0 and -4 become 1 and 2, and $10 reads as 16, which rises and is kept:
// reversed, 16, 2, 1. After 2147483647, the record without a RecId gets 1 and the 5 gets 2.
INSTANTIATE_TEST_SUITE_P(
    Files, RecIdNumbering,
    ::testing::Values(RecIdCase{{"3", "2", "1"}, {"5", "4", "3"}}, RecIdCase{{"5", "9", "9"}, {"10", "9", "5"}},
                      RecIdCase{{nullptr, "", nullptr}, {"3", "2", "1"}},
                      RecIdCase{{"0", "-4", "$10"}, {"16", "2", "1"}},
                      RecIdCase{{"2147483647", nullptr, "5"}, {"2", "1", "2147483647"}}));

// Only the exact closing tags end a value, so opening tags, a stray "</F>" and a bare "<>" inside
// one are kept as text.
TEST_F(RosterLoad, ValuesHoldingTagTextsReadBack) {
  Load(RecordText({{"Name", "<Hero>"}, {"Login", "a<F>b"}, {"D", "<R>x<V>y</F>z<>"}}));
  EXPECT_EQ(Text(0, kName), "<Hero>");
  EXPECT_EQ(Text(0, kLogin), "a<F>b");
  EXPECT_EQ(Text(0, kD), "<R>x<V>y</F>z<>");
}

// The Login value ends at its first "</V>"; the pairs that follow are not read into that record,
// so Name, S and D stay null while the neighbouring records load as usual.
TEST_F(RosterLoad, ValueCloseInALoginCutsTheRecordShort) {
  Load(RecordText({{"Name", "First"}}) +
       RecordText({{"Login", "a</V>b"}, {"Name", "Hero"}, {"S", "2"}, {"D", "text"}}) +
       RecordText({{"Name", "Last"}}));
  ASSERT_EQ(table_.RecordCount(), 3u);
  EXPECT_EQ(Column(kName), (std::vector<std::string>{"Last", "", "First"}));
  EXPECT_EQ(Text(1, kLogin), "a");
  EXPECT_TRUE(IsNull(1, kName));
  EXPECT_TRUE(IsNull(1, kS));
  EXPECT_TRUE(IsNull(1, kD));
}

TEST_F(RosterLoad, RecordCloseInADescriptionEndsTheRecord) {
  Load(RecordText({{"Name", "First"}}) + RecordText({{"Name", "Hero"}, {"D", "one</R>two"}}) +
       RecordText({{"Name", "Lost"}}));
  // The rest of the description, up to the next "</R>", is text between
  // records; the record after it is read from its own "<R>" on.
  EXPECT_EQ(Column(kName), (std::vector<std::string>{"Hero", "First"}));
  // D is null rather than "one": its value never reached a "</V>" before "</R>" closed the record.
  // The leftover "</R>" then comes before Lost's "<R>" and ends reading, as the next test shows.
  EXPECT_TRUE(IsNull(0, kD));
}

// A "</R>" met outside a record stops the whole load: records before it are kept, later ones are
// dropped.
TEST_F(RosterLoad, RecordCloseBeforeTheNextRecordOpenEndsReading) {
  Load(RecordText({{"Name", "First"}}) + "</R>" + RecordText({{"Name", "Lost"}}));
  EXPECT_EQ(Column(kName), (std::vector<std::string>{"First"}));
}

struct LineBreakCase {
  std::string file;  // the description's value as the file holds it
  std::string read;
};

class DescriptionLineBreaks : public RosterLoad, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(DescriptionLineBreaks, ReadAsCrLf) {
  Load(RecordText({{"D", GetParam().file}}));
  EXPECT_EQ(Text(0, kD), GetParam().read);
}

// Each CR, LF or CR LF becomes one CR LF, so "\n\r" counts as two breaks. The last case grows to
// 1001 characters, and the cut to D's 1000 characters leaves only the CR.
INSTANTIATE_TEST_SUITE_P(Values, DescriptionLineBreaks,
                         ::testing::Values(LineBreakCase{"a\nb", "a\r\nb"}, LineBreakCase{"a\rb", "a\r\nb"},
                                           LineBreakCase{"a\r\nb", "a\r\nb"}, LineBreakCase{"a\n\rb", "a\r\n\r\nb"},
                                           LineBreakCase{"\n\n", "\r\n\r\n"}, LineBreakCase{"x\r", "x\r\n"},
                                           LineBreakCase{std::string(999, 'a') + "\nbc",
                                                         std::string(999, 'a') + "\r"}));

// Every CR LF in the text, those inside D and those between records alike, is replaced with one
// lone byte, and the table must come out the same.
TEST_F(RosterLoad, LfOnlyAndCrOnlyFilesReadLikeCrLf) {
  const std::string crlf = RecordText({{"Name", "Hero"}, {"D", "a\r\nb"}}) + "\r\n" + RecordText({{"Name", "X"}}) +
                           "\r\n";
  Load(crlf);
  const auto expected = Snapshot(table_);
  for (const char* lone : {"\n", "\r"}) {
    std::string file = crlf;
    for (std::size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at)) {
      file.replace(at, 2, lone);
    }
    Load(file);
    EXPECT_EQ(Snapshot(table_), expected) << "line breaks: " << int(lone[0]);
  }
}

// A zero byte ends the text, so the second record is never seen.
TEST_F(RosterLoad, ZeroByteEndsTheText) {
  Load(RecordText({{"Name", "Kept"}}) + std::string(1, '\0') + RecordText({{"Name", "Lost"}}));
  EXPECT_EQ(Column(kName), (std::vector<std::string>{"Kept"}));

  // Here the zero byte falls inside the value, leaving the only record unclosed, so no record
  // loads at all.
  Load(RecordText({{"Name", std::string("a\0b", 3)}}));
  ExpectBlankPending();
}

// The byte-order mark, the header, pairs outside records, text between tags inside a record and a
// record never closed are all skipped; only Hero's and Scout's pairs count.
TEST_F(RosterLoad, TextOutsideRecordsAndPairsIsIgnored) {
  Load("\xEF\xBB\xBFheader <F>Name</F><V>x</V>\r\n" + std::string("<R>junk<F>Name</F>mid<V>Hero</V>tail</R>") +
       "between <V>y</V>" + RecordText({{"Name", "Scout"}}) + "after <R> unclosed");
  EXPECT_EQ(Column(kName), (std::vector<std::string>{"Scout", "Hero"}));
}

// Names compare without letter case, so "re" fills RE; Age is no field, so even its "abc" is
// skipped without an integer error.
TEST_F(RosterLoad, NamesMatchWithoutLetterCaseAndUnknownNamesAreSkipped) {
  Load(RecordText({{"login", "x"}, {"NAME", "Hero"}, {"re", "12"}, {"Age", "30"}, {"Age", "abc"}, {"d", "y"}}));
  EXPECT_EQ(Text(0, kLogin), "x");
  EXPECT_EQ(Text(0, kName), "Hero");
  EXPECT_EQ(Text(0, kRE), "12");
  EXPECT_EQ(Text(0, kD), "y");
}

// The last pair for a field wins, and an empty value makes the field null, so S goes from 3 back
// to null.
TEST_F(RosterLoad, PairsInAnyOrderLaterOnesWin) {
  Load(RecordText({{"D", "d"}, {"S", "3"}, {"Name", "A"}, {"Name", "B"}, {"S", ""}}));
  EXPECT_EQ(Text(0, kName), "B");
  EXPECT_TRUE(IsNull(0, kS));
  EXPECT_EQ(Text(0, kD), "d");
}

// The file has no RecId pair, so the record is numbered 1.
TEST_F(RosterLoad, NameOnlyRecordLeavesEveryOtherFieldWithoutValue) {
  Load("<R><F>Name</F><V>Hero</V></R>");
  ASSERT_EQ(table_.RecordCount(), 1u);
  EXPECT_EQ(Text(0, kRecId), "1");
  EXPECT_EQ(Text(0, kName), "Hero");
  for (PersField field : {kLogin, kS, kL, kK, kM, kR, kB, kE, kRE, kC, kD}) EXPECT_TRUE(IsNull(0, field));
}

// No change rule runs during a load, so S, M, E, RE and C keep the values read even where the
// rules would give others.
TEST_F(RosterLoad, DerivedValuesAreKeptAsRead) {
  Load(RecordText({{"E", "1"}, {"RE", "2"}, {"C", "3"}, {"S", "9"}, {"L", "1"}, {"K", "1"}, {"M", "5000"},
                   {"R", "100"}, {"B", "100"}}));
  EXPECT_EQ(Text(0, kS), "9");
  EXPECT_EQ(Text(0, kM), "5000");
  EXPECT_EQ(Text(0, kE), "1");
  EXPECT_EQ(Text(0, kRE), "2");
  EXPECT_EQ(Text(0, kC), "3");
  // The change rule works as usual once the load is over.
  roster_.SetField(kS, "1");
  roster_.SetField(kM, "100");
  EXPECT_EQ(table_.FieldByName("E").AsString(), "199");
}

// Login and Name are cut to 50 characters, D to 1000.
TEST_F(RosterLoad, LongTextsAreCutToTheirFieldSize) {
  Load(RecordText({{"Login", std::string(60, 'L')}, {"Name", std::string(51, 'N')}, {"D", std::string(1200, 'd')}}));
  EXPECT_EQ(Text(0, kLogin), std::string(50, 'L'));
  EXPECT_EQ(Text(0, kName), std::string(50, 'N'));
  EXPECT_EQ(Text(0, kD), std::string(1000, 'd'));
}

class FileWithoutRecords : public RosterLoad, public ::testing::WithParamInterface<std::string> {};

// The records the table held before are gone; saving with only the blank pending record writes
// nothing, and the first move drops it.
TEST_P(FileWithoutRecords, LeavesTheRosterEmptyWithABlankPendingRecord) {
  AddExample();
  Load(GetParam());
  ExpectBlankPending();
  EXPECT_EQ(SaveRosterText(table_), "");
  table_.First();  // the blank record goes at the next move
  EXPECT_EQ(table_.RowCount(), 0u);
}

// No text yields a record. The cases are: nothing tagged, a record never closed, a "</R>" before
// any "<R>" (which ends reading), or a zero byte before the first tag.
INSTANTIATE_TEST_SUITE_P(Files, FileWithoutRecords,
                         ::testing::Values("", "\r\n", "no tags at all", "<R><F>Name</F><V>x</V>",
                                           "<F>Name</F><V>x</V></R>", "</R><R><F>Name</F><V>x</V></R>",
                                           std::string("\0<R></R>", 8)));

struct IntegerCase {
  std::string text;
  std::optional<std::string> read;  // the value stored; nothing when the load fails
};

class IntegerValue : public RosterLoad, public ::testing::WithParamInterface<IntegerCase> {};

// A case with a read value expects that text, and null when it is empty; a case without one
// expects the load to throw Error naming the field as S, although the file spells it "s".
TEST_P(IntegerValue, FollowsTheIntegerGrammar) {
  const IntegerCase& c = GetParam();
  const std::string file = RecordText({{"Name", "Hero"}, {"s", c.text}});
  if (c.read) {
    Load(file);
    EXPECT_EQ(Text(0, kS), *c.read);
    EXPECT_EQ(IsNull(0, kS), c.read->empty());
  } else {
    try {
      Load(file);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      // The text as it stood, the name as the table spells it.
      EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid integer value for field 'S'");
    }
  }
}

// Leading spaces, a plus sign, "$" and "0x" hex are accepted. "$FFFFFFFF" wraps to -1, while
// decimal 2147483648 is too large. Trailing spaces, a tab, inner spaces and fractions fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerValue,
    ::testing::Values(IntegerCase{" 42", "42"}, IntegerCase{"+7", "7"}, IntegerCase{"$2A", "42"},
                      IntegerCase{"0x2A", "42"}, IntegerCase{"-$10", "-16"}, IntegerCase{"$FFFFFFFF", "-1"},
                      IntegerCase{"-2147483648", "-2147483648"}, IntegerCase{"2147483647", "2147483647"},
                      IntegerCase{"", ""}, IntegerCase{"42 ", std::nullopt}, IntegerCase{"4 2", std::nullopt},
                      IntegerCase{"2147483648", std::nullopt}, IntegerCase{"$", std::nullopt},
                      IntegerCase{"abc", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"\t5", std::nullopt}));

// The value's LF has become CR LF before the integer check, and the message quotes it that way.
TEST_F(RosterLoad, BadIntegerMessageShowsLineBreaksAsRead) {
  try {
    Load(RecordText({{"M", "5\n"}}));
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "'5\r\n' is not a valid integer value for field 'M'");
  }
}

// A damaged file's value can be of any size: the message quotes its start,
// with its line breaks as read.
TEST_F(RosterLoad, BadIntegerMessageQuotesTheStartOfAHugeValue) {
  const std::string ellipsis = Cp1251("…");
  // The message quotes 200 characters before the ellipsis: here 200 nines, and below "5\r\n" takes
  // three of them, leaving 197 sevens.
  EXPECT_EQ(FailureOf([&] { Load(RecordText({{"S", std::string(5'000'000, '9') + "x"}})); }),
            "'" + std::string(200, '9') + ellipsis + "' is not a valid integer value for field 'S'");
  EXPECT_EQ(FailureOf([&] { Load(RecordText({{"M", "5\n" + std::string(5'000'000, '7')}})); }),
            "'5\r\n" + std::string(197, '7') + ellipsis + "' is not a valid integer value for field 'M'");
}

// A failed load leaves everything as it was: records, current record and a
// pending edit, and the change rule works on afterwards.
TEST_F(RosterLoad, BadIntegerLeavesTheRosterAsItWas) {
  // The third record fails after two have been parsed, yet none of them reaches the table, and the
  // pending edit on the first row survives.
  AddExample();
  table_.First();
  table_.Edit();
  table_.FieldByName("Name").SetAsString("Edited");
  const auto before = Snapshot(table_);

  std::string file;
  for (const char* s : {"1", "2", "abc", "4", "5"}) file += RecordText({{"Name", "N"}, {"S", s}});
  EXPECT_THROW(Load(file), Error);
  EXPECT_EQ(Snapshot(table_), before);

  // Table and rules stay usable after the failure: the edit goes on and E is computed again from
  // the new S.
  roster_.SetField(kS, "2");
  EXPECT_EQ(table_.FieldByName("E").AsString(), "239");
}

// A missing file, a folder, a missing parent folder and an empty name each return without an
// exception and change nothing, the pending edit included.
TEST_F(RosterLoad, NoFileOrAFolderChangesNothing) {
  AddExample();
  table_.Edit();
  table_.FieldByName("Name").SetAsString("Edited");
  const auto before = Snapshot(table_);
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "folder.sav");
  for (const std::string& name : {folder.File("missing.sav"), folder.File("folder.sav"),
                                 folder.File("missing/roster.sav"), std::string()}) {
    LoadFile(name);
    EXPECT_EQ(Snapshot(table_), before) << name;
  }
}

using ::tolvaro::testing::CountingObserver;

// Two copies of the example in one load give one reset and no other notice; a save gives one reset
// too; a load that throws gives none.
TEST_F(RosterLoad, ControlsHearOneResetAtTheEnd) {
  AddExample();
  CountingObserver observer;
  table_.Attach(&observer);
  Load(kExampleFile + kExampleFile);
  EXPECT_EQ(observer.resets, 1);
  EXPECT_EQ(observer.others, 0);

  observer = CountingObserver();
  SaveRosterText(table_);
  EXPECT_EQ(observer.resets, 1);
  EXPECT_EQ(observer.others, 0);

  observer = CountingObserver();
  EXPECT_THROW(Load(RecordText({{"S", "x"}})), Error);
  EXPECT_EQ(observer.resets + observer.others, 0);
  table_.Detach(&observer);
}

}  // namespace
}  // namespace tolvaro
