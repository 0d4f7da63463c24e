/*
 * Tests PersTable::CopyFrom, which replaces a target table's fields and records with those of a
 * source. Each test fills the roster through RosterRules or through direct inserts, copies into a
 * second table, and checks several things: the copied values, the RecId renumbering, the cursor
 * and edit state of both tables, the notifications each table sends, and whether the two tables
 * share one record store. A pending change in the source is settled before the copy is taken,
 * while a pending change in the target is dropped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "roster/error.h"
#include "roster/pers_record.h"
#include "roster/roster_rules.h"
#include "roster/pers_table.h"
#include "tests/roster/pers_table_helpers.h"
#include "tests/support/cp1251.h"
#include "tests/support/counting_observer.h"

namespace tolvaro {
namespace {

using ::tolvaro::testing::Cp1251;
using ::tolvaro::testing::CurrentRecId;
using ::tolvaro::testing::PostLoaded;
using ::tolvaro::testing::RowRecIds;
using ::tolvaro::testing::WithPersFields;
using Ids = std::vector<std::int32_t>;

using ::tolvaro::testing::CountingObserver;

class TableCopyTest : public ::testing::Test {
 protected:

  PersTable pers_{"mdPers"};
  // Members are built in declaration order, so pers_ exists before WithPersFields(pers_) runs
  // here.
  RosterRules roster_{WithPersFields(pers_)};
  PersTable bat_{"mdBat1"};
};

TEST_F(TableCopyTest, CopiesEveryRecordInOrderRenumberedByTheRecIdRule) {
  // The rows read RecIds 3, 2, 1 from top to bottom.
  for (int i = 0; i < 3; ++i) roster_.NewPers();  // 3, 2, 1
  pers_.GoToRecId(2);
  pers_.Edit();
  pers_.Field(kName).SetAsString(Cp1251("Ёжик"));
  pers_.Field(kD).SetAsString("line\r\nline");
  // An empty string still makes the field non-null, unlike the Login of row 0, which was never
  // written; both are checked below.
  pers_.Field(kLogin).SetAsString("");
  pers_.Field(kS).SetAsFloat(2);
  pers_.Post();

  bat_.CopyFrom(pers_);

  EXPECT_TRUE(bat_.IsOpen());
  // RecIds that fall along the row order are renumbered. 3 is kept, 2 is not above 3 so it becomes
  // 4, and 1 is not above 4 so it becomes 5.
  EXPECT_EQ(RowRecIds(bat_), (Ids{3, 4, 5}));
  EXPECT_EQ(bat_.MaxRecId(), 5);
  ASSERT_EQ(bat_.RowCount(), pers_.RowCount());
  for (std::size_t row = 0; row < bat_.RowCount(); ++row) {
    // The RecIds differ after renumbering, so the loop compares only the fields from kLogin on.
    for (int field = kLogin; field < kPersFieldCount; ++field) {
      EXPECT_EQ(bat_.Row(row)[static_cast<std::size_t>(field)], pers_.Row(row)[static_cast<std::size_t>(field)])
          << "row " << row << " field " << PersFieldName(static_cast<PersField>(field));
    }
  }
  EXPECT_EQ(bat_.Row(1)[kName].text, Cp1251("Ёжик"));
  EXPECT_FALSE(bat_.Row(1)[kLogin].isNull);
  EXPECT_TRUE(bat_.Row(0)[kLogin].isNull);
  // Both end on their last record; the source has walked past it.
  EXPECT_EQ(bat_.CurrentRow(), 2u);
  EXPECT_EQ(pers_.CurrentRow(), 2u);
  EXPECT_TRUE(pers_.Eof());
  EXPECT_EQ(bat_.State(), TableState::Browse);
  EXPECT_EQ(pers_.State(), TableState::Browse);
}

TEST_F(TableCopyTest, RisingNumbersSurviveOthersAreRenumbered) {
  pers_.Open();
  auto insertNumbered = [&](std::int32_t id) {
    pers_.Insert();
    pers_.Field(kRecId).SetAsFloat(id);
    pers_.Field(kName).SetAsString("x");
    pers_.Post();
  };
  insertNumbered(10);
  insertNumbered(20);  // before 10
  pers_.GoToRecId(10);
  PostLoaded(pers_, 30);  // after the last
  pers_.GoToRecId(10);
  insertNumbered(40);  // before 10
  pers_.GoToRecId(30);
  insertNumbered(50);
  ASSERT_EQ(RowRecIds(pers_), (Ids{20, 40, 10, 50, 30}));
  bat_.CopyFrom(pers_);
  // Each RecId is kept if it is above the last one kept, and otherwise becomes that value plus
  // one. 20 and 40 stay, 10 becomes 41, 50 stays, and 30 becomes 51.
  EXPECT_EQ(RowRecIds(bat_), (Ids{20, 40, 41, 50, 51}));
}

TEST_F(TableCopyTest, TakesTheSourceFields) {
  bat_.CopyFrom(pers_);  // pers_ is closed: fields only
  ASSERT_EQ(bat_.FieldCount(), pers_.FieldCount());
  for (int i = 0; i < bat_.FieldCount(); ++i) {
    EXPECT_EQ(bat_.Def(i).name, pers_.Def(i).name);
    EXPECT_EQ(bat_.Def(i).kind, pers_.Def(i).kind);
    EXPECT_EQ(bat_.Def(i).size, pers_.Def(i).size);
    EXPECT_EQ(bat_.Def(i).hidden, pers_.Def(i).hidden);
    EXPECT_EQ(bat_.Def(i).marksModified, pers_.Def(i).marksModified);
  }
}

TEST_F(TableCopyTest, FromAClosedSourceLeavesTheTargetClosedWithTheNewFields) {
  roster_.NewPers();
  bat_.CopyFrom(pers_);
  ASSERT_TRUE(bat_.IsOpen());

  PersTable other("mdOther");  // RecId and one text field only
  FieldDef note;
  note.name = "Note";
  note.kind = FieldKind::Text;
  note.size = 10;
  note.hidden = true;
  other.AddField(note);
  bat_.CopyFrom(other);
  // A closed source closes a target that was open and empties it.
  EXPECT_FALSE(bat_.IsOpen());
  EXPECT_EQ(bat_.RecordCount(), 0u);
  ASSERT_EQ(bat_.FieldCount(), 2);
  EXPECT_EQ(bat_.Def(1).name, "Note");
  EXPECT_TRUE(bat_.Def(1).hidden);
  EXPECT_EQ(bat_.Def(1).size, 10);
  EXPECT_FALSE(bat_.FindField("E").has_value());
}

TEST_F(TableCopyTest, OfAnOpenEmptyRosterGivesAnOpenEmptyList) {
  pers_.Open();
  // Before the copy, bat_ has no field E, so looking it up throws Error.
  EXPECT_THROW(bat_.FieldByName("E"), Error);
  bat_.CopyFrom(pers_);
  EXPECT_TRUE(bat_.IsOpen());
  EXPECT_EQ(bat_.RecordCount(), 0u);
  EXPECT_EQ(bat_.FieldCount(), kPersFieldCount);
  EXPECT_FALSE(bat_.CurrentRow().has_value());
  // With no current row, reads give 0 and empty text instead of throwing.
  EXPECT_EQ(bat_.FieldByName("E").AsFloat(), 0.0);
  EXPECT_EQ(bat_.FieldByName("Name").AsString(), "");
  EXPECT_TRUE(pers_.Eof());
}

TEST_F(TableCopyTest, SettlesThePendingChangeOfTheSourceFirst) {
  roster_.NewPers();
  roster_.NewPers();  // 2, 1
  pers_.Edit();
  pers_.Field(kS).SetAsFloat(3);
  // CopyFrom posts the unposted edit first, so the copy sees S = 3 and the source is back in
  // Browse.
  bat_.CopyFrom(pers_);
  EXPECT_EQ(bat_.Row(0)[kS].number, 3);
  EXPECT_EQ(pers_.State(), TableState::Browse);

  pers_.Insert();  // unwritten: dropped, not copied
  bat_.CopyFrom(pers_);
  // The source still reads 2, 1, which renumbers to 2, 3.
  EXPECT_EQ(RowRecIds(bat_), (Ids{2, 3}));
  EXPECT_EQ(pers_.RecordCount(), 2u);

  // The previous copy left the source on its last row, and Insert places the new record there.
  // Because a field was written, the record is posted rather than dropped, and it becomes row 1 of
  // the copy.
  pers_.Insert();
  pers_.Field(kName).SetAsString("n");
  bat_.CopyFrom(pers_);
  EXPECT_EQ(bat_.RecordCount(), 3u);
  EXPECT_EQ(bat_.Row(1)[kName].text, "n");
}

TEST_F(TableCopyTest, ReplacesWhatTheTargetHeld) {
  bat_.CopyFrom(pers_);
  bat_.Open();
  for (int i = 0; i < 5; ++i) PostLoaded(bat_, 100 + i);
  bat_.Append();
  bat_.Field(kS).SetAsFloat(4);  // a modified change is dropped, not committed
  roster_.NewPers();
  bat_.CopyFrom(pers_);
  EXPECT_EQ(RowRecIds(bat_), (Ids{1}));
  // MaxRecId follows the new contents, not the 104 the target held before.
  EXPECT_EQ(bat_.MaxRecId(), 1);
  EXPECT_EQ(bat_.State(), TableState::Browse);
}

TEST_F(TableCopyTest, IntoItselfKeepsTheTable) {
  for (int i = 0; i < 3; ++i) roster_.NewPers();
  // Copying into itself keeps the falling 3, 2, 1 rather than renumbering them.
  pers_.CopyFrom(pers_);
  EXPECT_TRUE(pers_.IsOpen());
  EXPECT_EQ(RowRecIds(pers_), (Ids{3, 2, 1}));
}

TEST_F(TableCopyTest, NotifiesEachTableOnceAtTheEnd) {
  for (int i = 0; i < 50; ++i) roster_.NewPers();
  pers_.Edit();
  pers_.Field(kS).SetAsFloat(2);
  bat_.CopyFrom(pers_);  // the list is open with records now
  CountingObserver roster;
  CountingObserver list;
  pers_.Attach(&roster);
  bat_.Attach(&list);
  // The source's walk over 50 records and its settled edit still give each table one reset pair
  // and nothing else.
  bat_.CopyFrom(pers_);
  EXPECT_EQ(roster.announcedResets, 1);
  EXPECT_EQ(roster.resets, 1);
  EXPECT_EQ(roster.others, 0);
  EXPECT_EQ(list.announcedResets, 1);
  EXPECT_EQ(list.resets, 1);
  EXPECT_EQ(list.others, 0);

  PersTable closed("mdClosed");
  AddPersFields(closed);
  // A closed source also gives the target exactly one more reset pair.
  bat_.CopyFrom(closed);
  EXPECT_EQ(list.announcedResets, 2);
  EXPECT_EQ(list.resets, 2);
  EXPECT_EQ(list.others, 0);
  pers_.Detach(&roster);
  bat_.Detach(&list);
}


// A copy of a table whose RecIds rise along its order keeps every record as
// it is, so the two tables hold the same records; a change to either one
// reaches neither the other nor what was shared of it before.
TEST_F(TableCopyTest, CopyOfACopyHoldsTheSameRecordsAndEachChangesAlone) {
  for (int i = 0; i < 3; ++i) roster_.NewPers();  // 3, 2, 1
  bat_.CopyFrom(pers_);                           // 3, 4, 5
  PersTable second("mdBat2");
  second.CopyFrom(bat_);
  // Rising RecIds need no renumbering, so the copy and its source share one record store.
  EXPECT_EQ(second.Share(), bat_.Share());
  EXPECT_EQ(RowRecIds(second), (Ids{3, 4, 5}));
  EXPECT_EQ(second.MaxRecId(), 5);
  ASSERT_TRUE(second.CurrentRow().has_value());
  EXPECT_EQ(*second.CurrentRow(), 2u);
  // before keeps the shared store alive, so the test can show later writes do not reach it.
  const std::shared_ptr<const PersTable::Records> before = second.Share();

  second.GoToRecId(4);
  second.Edit();
  second.Field(kS).SetAsFloat(5);
  second.Post();
  EXPECT_EQ(second.Row(1)[kS].number, 5);
  // The write went into a store of second's own; bat_ and the snapshot still read S = 1.
  EXPECT_EQ(bat_.Row(1)[kS].number, 1);
  EXPECT_EQ((*before)[1][kS].number, 1);

  // bat_ sits on its last row, RecId 5, where the copy from pers_ left it.
  bat_.Delete();  // 5 goes from the first list alone
  EXPECT_EQ(RowRecIds(bat_), (Ids{3, 4}));
  EXPECT_EQ(RowRecIds(second), (Ids{3, 4, 5}));
  second.CopyFrom(bat_);
  EXPECT_EQ(second.Share(), bat_.Share());
  // 3 is already taken and the highest RecId of the copy is 4, so the loaded record gets 5.
  PostLoaded(second, 3);  // numbering goes on from the highest of the copy
  EXPECT_EQ(RowRecIds(second), (Ids{3, 4, 5}));
  EXPECT_EQ(RowRecIds(bat_), (Ids{3, 4}));
}

// Copied from a table whose RecIds fall, the copy renumbers its records and
// holds records of its own.
TEST_F(TableCopyTest, RenumberedCopyHoldsRecordsOfItsOwn) {
  for (int i = 0; i < 3; ++i) roster_.NewPers();
  bat_.CopyFrom(pers_);
  // Falling RecIds force renumbering, so the copy cannot share the source's store.
  EXPECT_NE(bat_.Share(), pers_.Share());
}

}  // namespace
}  // namespace tolvaro
