/*
 * Tests for PersTable, a table of character records with a fixed field list, a Browse/Edit/Insert
 * state, a cursor and a RecId numbering rule. Each fixture registers the Pers fields on a closed
 * table named "mdPers". The table must be opened before walking or changing it. Any pending Insert
 * or Edit ends through Post, Cancel or Delete, or through a cursor move that commits it when
 * modified and drops it otherwise. New records are offered MaxRecId+1. A carried RecId is kept
 * only when it lies above every earlier number. Once the largest int32 is in use, new records
 * still receive numbers that are not taken.
 */
#include "roster/pers_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "roster/pers_record.h"
#include "tests/roster/pers_table_helpers.h"
#include "tests/support/failure_of.h"

namespace tolvaro {
namespace {

using ::tolvaro::testing::CurrentRecId;
using ::tolvaro::testing::FailureOf;
using ::tolvaro::testing::PostInserted;
using ::tolvaro::testing::PostLoaded;
using ::tolvaro::testing::RowRecIds;
using Ids = std::vector<std::int32_t>;

// The constructor gives every test a closed "mdPers" table that already holds the full field list,
// since fields can only be added while the table is closed.
class PersTableTest : public ::testing::Test {
 protected:
  PersTableTest() { AddPersFields(table_); }

  // An open table holding records numbered 1..count from the top, the last current.
  void OpenWith(int count) {
    table_.Open();
    // A cleared RecId leaves the numbering to the table, so the i-th posted record receives number
    // i, as the "cleared" RecId case shows with {nullopt, nullopt} giving {1, 2}.
    for (int i = 0; i < count; ++i) PostLoaded(table_, std::nullopt);
  }

  // The table name is the prefix of every failure message, as in "mdPers: Field 'E' not found".
  PersTable table_{"mdPers"};
};

// ---- field list --------------------------------------------------------------

TEST_F(PersTableTest, FieldsComeInRecordOrderWithTheirKindsAndLimits) {
  // The size is compared only for Text fields, so the 0 given for Integer fields is never checked.
  struct Expected {
    const char* name;
    FieldKind kind;
    int size;
  };
  // The entries are listed in PersField index order, so expected[i] describes field i.
  const Expected expected[] = {
      {"RecId", FieldKind::Integer, 0}, {"Login", FieldKind::Text, 50}, {"Name", FieldKind::Text, 50},
      {"S", FieldKind::Integer, 0},     {"L", FieldKind::Integer, 0},   {"K", FieldKind::Integer, 0},
      {"M", FieldKind::Integer, 0},     {"R", FieldKind::Integer, 0},   {"B", FieldKind::Integer, 0},
      {"E", FieldKind::Integer, 0},     {"RE", FieldKind::Integer, 0},  {"C", FieldKind::Integer, 0},
      {"D", FieldKind::Text, 1000}};
  // ASSERT rather than EXPECT, so that the loop cannot read past the 13 entries of expected when
  // the count differs.
  ASSERT_EQ(table_.FieldCount(), 13);
  for (int i = 0; i < table_.FieldCount(); ++i) {
    const FieldDef& def = table_.Def(i);
    EXPECT_EQ(def.name, expected[i].name);
    EXPECT_EQ(def.kind, expected[i].kind) << def.name;
    if (def.kind == FieldKind::Text) {
      EXPECT_EQ(def.size, expected[i].size) << def.name;
    }
    // RecId alone is hidden and alone leaves a change unmodified.
    EXPECT_EQ(def.hidden, i == kRecId) << def.name;
    EXPECT_EQ(def.marksModified, i != kRecId) << def.name;
    // PersFieldName must give back the registered name for each index, which ties the enum order
    // to the registration order.
    EXPECT_EQ(PersFieldName(static_cast<PersField>(i)), def.name);
  }
}

struct LookupCase {
  const char* asked;
  int index;
};

class FieldLookupTest : public PersTableTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FieldLookupTest, IgnoresLetterCase) {
  const LookupCase& c = GetParam();
  // FieldByName and FindField must agree. FieldByName throws on an unknown name, while FindField
  // returns an empty optional.
  EXPECT_EQ(table_.FieldByName(c.asked).Index(), c.index);
  ASSERT_TRUE(table_.FindField(c.asked).has_value());
  EXPECT_EQ(table_.FindField(c.asked)->Index(), c.index);
}

// "re" and "Re" must resolve to RE rather than E, so a name matches only as a whole, not by its
// first letter.
INSTANTIATE_TEST_SUITE_P(Names, FieldLookupTest,
                         ::testing::Values(LookupCase{"RecId", kRecId}, LookupCase{"recid", kRecId},
                                           LookupCase{"RECID", kRecId}, LookupCase{"login", kLogin},
                                           LookupCase{"NAME", kName}, LookupCase{"s", kS}, LookupCase{"re", kRE},
                                           LookupCase{"Re", kRE}, LookupCase{"e", kE}, LookupCase{"d", kD}));

TEST(FieldLookup, UnknownNameFailsWithTheTableName) {
  PersTable bat("mdBat1");  // before its first refill: RecId alone
  EXPECT_EQ(bat.FieldCount(), 1);
  // The message embeds this table's own name, not "mdPers".
  EXPECT_EQ(FailureOf([&] { bat.FieldByName("E"); }), "mdBat1: Field 'E' not found");
  EXPECT_FALSE(bat.FindField("E").has_value());
  EXPECT_FALSE(bat.FindField("").has_value());
  EXPECT_FALSE(bat.FindField("RecIdX").has_value());
  // An empty name, a longer name and a shorter prefix of "RecId" all miss, so only whole-name
  // equality, ignoring case, finds a field.
  EXPECT_FALSE(bat.FindField("Rec").has_value());
}

TEST_F(PersTableTest, FieldNamesStayUniqueAndFixedWhileOpen) {
  FieldDef twin;
  twin.name = "recid";
  // "recid" clashes with "RecId", so the duplicate check ignores letter case just as lookup does.
  EXPECT_THROW(table_.AddField(twin), std::logic_error);
  EXPECT_THROW(AddPersFields(table_), std::logic_error);
  table_.Open();
  FieldDef extra;
  extra.name = "Extra";
  EXPECT_THROW(table_.AddField(extra), std::logic_error);
  // The count is unchanged, so neither the refused duplicate nor the refused add while open left a
  // field behind.
  EXPECT_EQ(table_.FieldCount(), kPersFieldCount);
}

// ---- open and close ----------------------------------------------------------

TEST_F(PersTableTest, OpenGivesAnEmptyTable) {
  EXPECT_FALSE(table_.IsOpen());
  table_.Open();
  EXPECT_TRUE(table_.IsOpen());
  EXPECT_EQ(table_.RecordCount(), 0u);
  EXPECT_TRUE(table_.Eof());
  EXPECT_FALSE(table_.CurrentRow().has_value());
  EXPECT_EQ(table_.MaxRecId(), 0);
  // A fresh Open starts with no current row, Eof set and numbering at 0, so the first new record
  // gets 1.
  EXPECT_EQ(table_.State(), TableState::Browse);
}

TEST_F(PersTableTest, OpenOnAnOpenTableChangesNothing) {
  OpenWith(2);
  table_.Edit();
  table_.Field(kS).SetAsFloat(4);
  // A second Open is a no-op, so the pending edit, its written value of 4 and both records survive
  // it.
  table_.Open();
  EXPECT_EQ(table_.RecordCount(), 2u);
  EXPECT_EQ(table_.MaxRecId(), 2);
  EXPECT_EQ(table_.State(), TableState::Edit);
  EXPECT_EQ(table_.Field(kS).AsString(), "4");
}

TEST_F(PersTableTest, CloseDropsRecordsAndTheModifiedChangeButKeepsFields) {
  OpenWith(2);
  table_.Append();
  table_.Field(kS).SetAsFloat(4);
  // Close discards the pending Append along with the committed rows.
  table_.Close();
  EXPECT_FALSE(table_.IsOpen());
  EXPECT_EQ(table_.RecordCount(), 0u);
  EXPECT_EQ(table_.RowCount(), 0u);
  EXPECT_EQ(table_.State(), TableState::Browse);
  EXPECT_EQ(table_.FieldCount(), kPersFieldCount);
  // The field buffer reads null after Close, so no pending value leaks into the next Open.
  EXPECT_TRUE(table_.Field(kS).IsNull());
  table_.Close();  // closing again does nothing
  table_.Open();
  EXPECT_EQ(table_.RecordCount(), 0u);
  // MaxRecId returns to 0, so numbering restarts after a reopen.
  EXPECT_EQ(table_.MaxRecId(), 0);
}

using TableAction = std::function<void(PersTable&)>;

struct ClosedCase {
  const char* operation;
  TableAction action;
  const char* failure;
};

// Lets gtest name each case by its operation instead of dumping the struct's bytes.
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.operation; }

class ClosedTableTest : public PersTableTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedTableTest, RefusesWithTheTableName) {
  // A closed table must refuse without opening itself or gaining a row.
  EXPECT_EQ(FailureOf([&] { GetParam().action(table_); }), GetParam().failure);
  EXPECT_FALSE(table_.IsOpen());
  EXPECT_EQ(table_.RowCount(), 0u);
}

// Post checks the edit/insert mode before the closed state, so its message differs from the other
// operations. Cancel with nothing pending passes even on a closed table.
INSTANTIATE_TEST_SUITE_P(
    Operations, ClosedTableTest,
    ::testing::Values(
        ClosedCase{"First", [](PersTable& t) { t.First(); }, "mdPers: Cannot perform this operation on a closed dataset"},
        ClosedCase{"Next", [](PersTable& t) { t.Next(); }, "mdPers: Cannot perform this operation on a closed dataset"},
        ClosedCase{"Insert", [](PersTable& t) { t.Insert(); },
                   "mdPers: Cannot perform this operation on a closed dataset"},
        ClosedCase{"Append", [](PersTable& t) { t.Append(); },
                   "mdPers: Cannot perform this operation on a closed dataset"},
        ClosedCase{"Edit", [](PersTable& t) { t.Edit(); }, "mdPers: Cannot perform this operation on a closed dataset"},
        ClosedCase{"Delete", [](PersTable& t) { t.Delete(); },
                   "mdPers: Cannot perform this operation on a closed dataset"},
        ClosedCase{"Post", [](PersTable& t) { t.Post(); }, "mdPers: Dataset not in edit or insert mode"},
        ClosedCase{"Cancel", [](PersTable& t) { t.Cancel(); }, "(no failure)"}));

TEST_F(PersTableTest, EmptyOpenTableRefusesDeleteAndPost) {
  table_.Open();
  // An open but empty table has its own Delete message, distinct from the closed-table one.
  EXPECT_EQ(FailureOf([&] { table_.Delete(); }), "mdPers: Cannot perform this operation on an empty dataset");
  EXPECT_EQ(FailureOf([&] { table_.Post(); }), "mdPers: Dataset not in edit or insert mode");
  EXPECT_EQ(FailureOf([&] { table_.Cancel(); }), "(no failure)");
  EXPECT_TRUE(table_.Eof());
}

TEST_F(PersTableTest, PostWithoutAPendingChangeFails) {
  OpenWith(1);
  EXPECT_EQ(FailureOf([&] { table_.Post(); }), "mdPers: Dataset not in edit or insert mode");
  table_.Edit();
  // Posting an Edit that changed nothing is accepted and returns the table to Browse, so the next
  // Post fails again.
  table_.Post();
  EXPECT_EQ(FailureOf([&] { table_.Post(); }), "mdPers: Dataset not in edit or insert mode");
}

// ---- walking -------------------------------------------------------------------

TEST_F(PersTableTest, FirstAndNextWalkToTheEndAndKeepTheLastCurrent) {
  table_.Open();
  table_.First();
  // On an empty table First and Next only leave Eof set, and there is never a current record.
  EXPECT_TRUE(table_.Eof());
  EXPECT_EQ(CurrentRecId(table_), std::nullopt);
  table_.Next();
  EXPECT_TRUE(table_.Eof());

  for (int i = 0; i < 3; ++i) PostLoaded(table_, std::nullopt);
  EXPECT_FALSE(table_.Eof());
  table_.First();
  Ids walked;
  // The loop ends when Next steps past record 3. Eof is set, but the cursor stays on 3, which is
  // why 3 is still current afterwards.
  while (!table_.Eof()) {
    walked.push_back(*CurrentRecId(table_));
    table_.Next();
  }
  EXPECT_EQ(walked, (Ids{1, 2, 3}));
  EXPECT_EQ(CurrentRecId(table_), 3);
  table_.Next();
  EXPECT_TRUE(table_.Eof());
  EXPECT_EQ(CurrentRecId(table_), 3);
  // First clears Eof and moves back to record 1.
  table_.First();
  EXPECT_FALSE(table_.Eof());
  EXPECT_EQ(CurrentRecId(table_), 1);
}

TEST_F(PersTableTest, PostClearsEof) {
  OpenWith(2);
  table_.Next();
  ASSERT_TRUE(table_.Eof());
  table_.Edit();
  table_.Field(kS).SetAsFloat(3);
  // Next set Eof on the last record, and posting a change to that same record clears it again.
  table_.Post();
  EXPECT_FALSE(table_.Eof());
}

// ---- insert, append, edit ------------------------------------------------------

TEST_F(PersTableTest, InsertStartsAnUnmodifiedNumberedNewRecordBeforeTheCurrent) {
  OpenWith(3);
  table_.First();
  table_.Next();  // 2 current
  // Insert takes the row of the current record 2, pushing it down. The offered number is
  // MaxRecId+1 = 4, but MaxRecId stays 3 until Post.
  table_.Insert();
  EXPECT_EQ(table_.State(), TableState::Insert);
  EXPECT_FALSE(table_.Modified());
  EXPECT_EQ(CurrentRecId(table_), 4);
  EXPECT_EQ(table_.MaxRecId(), 3);  // offered, not yet raised
  // RecordCount counts committed records only (3), while RowCount includes the pending row (4).
  EXPECT_EQ(table_.RecordCount(), 3u);
  EXPECT_EQ(table_.RowCount(), 4u);
  EXPECT_EQ(table_.CurrentRow(), 1u);
  EXPECT_EQ(RowRecIds(table_), (Ids{1, 4, 2, 3}));
  // Every field but RecId starts null on a new record.
  for (int field = kLogin; field < kPersFieldCount; ++field) EXPECT_TRUE(table_.Field(field).IsNull());
  table_.Field(kS).SetAsFloat(1);
  // Post leaves the record at its row and raises MaxRecId to its number, 4.
  table_.Post();
  EXPECT_EQ(RowRecIds(table_), (Ids{1, 4, 2, 3}));
  EXPECT_EQ(CurrentRecId(table_), 4);
  EXPECT_EQ(table_.RecordCount(), 4u);
  EXPECT_EQ(table_.MaxRecId(), 4);
}

TEST_F(PersTableTest, InsertIntoAnEmptyTableTakesPositionZero) {
  table_.Open();
  table_.Insert();
  EXPECT_EQ(table_.CurrentRow(), 0u);
  EXPECT_EQ(CurrentRecId(table_), 1);
  // The pending record sits at row 0 and is offered 1, but is not counted until posted.
  EXPECT_EQ(table_.RecordCount(), 0u);
}

TEST_F(PersTableTest, RepeatedInsertsBuildNewestFirst) {
  table_.Open();
  // Each Insert goes before the current record, which is the one just inserted, so later numbers
  // end up first: 3, 2, 1.
  for (int i = 0; i < 3; ++i) PostInserted(table_);
  EXPECT_EQ(RowRecIds(table_), (Ids{3, 2, 1}));
  EXPECT_EQ(CurrentRecId(table_), 3);
}

TEST_F(PersTableTest, InsertAfterAWalkToTheEndGoesBeforeTheLastRecord) {
  OpenWith(3);
  table_.First();
  while (!table_.Eof()) table_.Next();
  // The walk leaves 3 current with Eof set, so the insert lands before 3, not after it.
  PostInserted(table_);
  EXPECT_EQ(RowRecIds(table_), (Ids{1, 2, 4, 3}));
}

TEST_F(PersTableTest, AppendPlacesTheNewRecordAfterTheLast) {
  OpenWith(3);
  table_.First();
  // Append ignores the current record (here 1) and always takes the row after the last, row 3.
  table_.Append();
  EXPECT_EQ(table_.CurrentRow(), 3u);
  table_.Field(kName).SetAsString("x");
  table_.Post();
  EXPECT_EQ(RowRecIds(table_), (Ids{1, 2, 3, 4}));
  EXPECT_EQ(CurrentRecId(table_), 4);
}

TEST_F(PersTableTest, EditStartsAnUnmodifiedChangeOfTheCurrentRecord) {
  OpenWith(2);
  table_.First();
  table_.Edit();
  EXPECT_EQ(table_.State(), TableState::Edit);
  EXPECT_FALSE(table_.Modified());
  table_.Field(kS).SetAsFloat(5);
  // The pending value shows in Row(0) before any Post.
  EXPECT_EQ(table_.Row(0)[kS].number, 5);  // the pending values show in the row
  table_.Edit();                          // a pending change stays as it is
  EXPECT_TRUE(table_.Modified());
  table_.Post();
  EXPECT_EQ(table_.Field(kS).AsString(), "5");
  EXPECT_EQ(CurrentRecId(table_), 1);
}

// With no records there is nothing to edit, so Edit starts an Insert offered number 1. A second
// Edit adds no further row.
TEST_F(PersTableTest, EditOnATableWithoutRecordsInserts) {
  table_.Open();
  table_.Edit();
  EXPECT_EQ(table_.State(), TableState::Insert);
  EXPECT_EQ(CurrentRecId(table_), 1);
  table_.Edit();  // pending: nothing
  EXPECT_EQ(table_.RowCount(), 1u);
}

TEST_F(PersTableTest, EditDuringAPendingNewRecordDoesNothing) {
  OpenWith(1);
  table_.Append();
  // Edit during a pending Insert keeps the Insert state and adds no row.
  table_.Edit();
  EXPECT_EQ(table_.State(), TableState::Insert);
  EXPECT_EQ(table_.RowCount(), 2u);
}

TEST_F(PersTableTest, PostOfAnEditKeepsTheRecId) {
  OpenWith(3);
  table_.First();
  table_.Edit();
  // A RecId written during an Edit is ignored by Post. The record keeps 1 and MaxRecId stays 3,
  // whether the RecId was set to 50 or cleared.
  table_.Field(kRecId).SetAsFloat(50);
  table_.Field(kS).SetAsFloat(2);
  table_.Post();
  EXPECT_EQ(RowRecIds(table_), (Ids{1, 2, 3}));
  EXPECT_EQ(table_.MaxRecId(), 3);
  EXPECT_EQ(table_.Field(kS).AsString(), "2");
  table_.Edit();
  table_.Field(kRecId).Clear();
  table_.Field(kS).SetAsFloat(3);
  table_.Post();
  EXPECT_EQ(CurrentRecId(table_), 1);
}

// ---- cancel ----------------------------------------------------------------------

TEST_F(PersTableTest, CancelAfterInsertRestoresTheRecordCurrentBefore) {
  OpenWith(3);
  table_.First();
  table_.Next();
  table_.Insert();
  table_.Field(kS).SetAsFloat(4);
  // Cancel removes the pending row. The record it was inserted before, 2, becomes current again,
  // and MaxRecId never rose above 3.
  table_.Cancel();
  EXPECT_EQ(table_.State(), TableState::Browse);
  EXPECT_EQ(RowRecIds(table_), (Ids{1, 2, 3}));
  EXPECT_EQ(CurrentRecId(table_), 2);
  EXPECT_EQ(table_.MaxRecId(), 3);
}

TEST_F(PersTableTest, CancelAfterAppendMakesTheLastRecordCurrent) {
  OpenWith(3);
  table_.First();
  table_.Append();
  table_.Cancel();
  // After Cancel of an Append the last record, 3, is current, not record 1, which was current
  // before the Append.
  EXPECT_EQ(CurrentRecId(table_), 3);
  EXPECT_EQ(table_.RowCount(), 3u);
}

TEST_F(PersTableTest, CancelOfTheOnlyNewRecordLeavesNoCurrentRecord) {
  table_.Open();
  table_.Insert();
  table_.Cancel();
  EXPECT_EQ(table_.RowCount(), 0u);
  EXPECT_FALSE(table_.CurrentRow().has_value());
  // With no rows left the field buffer is empty, so even RecId reads null.
  EXPECT_TRUE(table_.Field(kRecId).IsNull());
}

TEST_F(PersTableTest, CancelForgetsAnEdit) {
  OpenWith(2);
  table_.First();
  table_.Edit();
  table_.Field(kS).SetAsFloat(5);
  table_.Field(kName).SetAsString("changed");
  table_.Cancel();
  // Cancel restores the stored values of the record, "1" for S and null for Name.
  EXPECT_EQ(table_.Field(kS).AsString(), "1");
  EXPECT_TRUE(table_.Field(kName).IsNull());
  EXPECT_EQ(CurrentRecId(table_), 1);
  table_.Cancel();  // nothing pending: nothing happens
  EXPECT_EQ(CurrentRecId(table_), 1);
}

// ---- delete ----------------------------------------------------------------------

struct DeleteCase {
  const char* label;
  // The RecId made current before Delete. The table holds RecIds 1..left.size()+1.
  int currentBefore;  // RecId
  Ids left;
  // Empty when no record is left.
  std::optional<std::int32_t> currentAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.label; }

class DeleteTest : public PersTableTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, MakesTheFollowingOrTheNewLastRecordCurrent) {
  const DeleteCase& c = GetParam();
  OpenWith(static_cast<int>(c.left.size()) + 1);
  table_.GoToRecId(c.currentBefore);
  table_.Delete();
  EXPECT_EQ(RowRecIds(table_), c.left);
  EXPECT_EQ(CurrentRecId(table_), c.currentAfter);
  // Eof is set only when the table becomes empty.
  EXPECT_EQ(table_.Eof(), c.left.empty());
  // Delete never lowers MaxRecId, which stays at the number of records first loaded.
  EXPECT_EQ(table_.MaxRecId(), static_cast<std::int32_t>(c.left.size()) + 1);
}

// Deleting the first or a middle record makes the following record current. Deleting the last
// makes the new last current, and deleting the only record leaves no current record.
INSTANTIATE_TEST_SUITE_P(Positions, DeleteTest,
                         ::testing::Values(DeleteCase{"first", 1, {2, 3}, 2}, DeleteCase{"middle", 2, {1, 3}, 3},
                                           DeleteCase{"last", 3, {1, 2}, 2}, DeleteCase{"only", 1, {}, std::nullopt}));

TEST_F(PersTableTest, DeleteWithAPendingNewRecordOnlyCancelsIt) {
  OpenWith(3);
  table_.First();
  table_.Insert();
  table_.Field(kS).SetAsFloat(2);
  // During a pending Insert, Delete only cancels the new record. No committed record is removed,
  // and record 1 becomes current again.
  table_.Delete();
  EXPECT_EQ(table_.State(), TableState::Browse);
  EXPECT_EQ(RowRecIds(table_), (Ids{1, 2, 3}));
  EXPECT_EQ(CurrentRecId(table_), 1);
}

TEST_F(PersTableTest, DeleteWithAPendingNewRecordInAnEmptyTableCancelsIt) {
  table_.Open();
  table_.Insert();
  table_.Delete();
  EXPECT_EQ(table_.RowCount(), 0u);
  EXPECT_EQ(table_.State(), TableState::Browse);
}

TEST_F(PersTableTest, DeleteTakesAPendingEditWithTheRecord) {
  OpenWith(2);
  table_.First();
  table_.Edit();
  table_.Field(kS).SetAsFloat(5);
  // During an Edit, Delete removes the record and discards the pending change with it. Record 2 is
  // then current and shows its own S.
  table_.Delete();
  EXPECT_EQ(table_.State(), TableState::Browse);
  EXPECT_EQ(RowRecIds(table_), (Ids{2}));
  EXPECT_EQ(table_.Field(kS).AsString(), "1");
}

// ---- cursor rule -------------------------------------------------------------------

struct MoveCase {
  const char* operation;
  TableAction move;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.operation; }

// Each test opens a pending change, runs one of the five moves and checks whether the move
// committed or dropped the change.
class CursorRuleTest : public PersTableTest, public ::testing::WithParamInterface<MoveCase> {
 protected:
  // A table of records 1, 2, 3 with 2 current, before the move.
  void SetUp() override {
    OpenWith(3);
    // Record 2 is current, so an Insert is offered number 4 and lands at row 1.
    table_.GoToRecId(2);
  }
  // Committed RecIds: the display rows less a pending new record.
  Ids Committed() {
    Ids ids = RowRecIds(table_);
    // After an Insert or Append move a new pending row exists, so it is stripped. For example,
    // rows {1, 4, 2, 3} with the current row at 1 in Insert give {1, 2, 3}.
    if (table_.State() == TableState::Insert) ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(*table_.CurrentRow()));
    return ids;
  }
  // The row numbered recId (a pending new record carries a number of its own).
  const PersRecord& Committed(std::int32_t recId) {
    for (std::size_t row = 0; row < table_.RowCount(); ++row) {
      if (table_.Row(row)[kRecId].number == recId) return table_.Row(row);
    }
    throw std::logic_error("no such record");
  }
};

TEST_P(CursorRuleTest, DropsAnUnwrittenNewRecord) {
  table_.Insert();
  GetParam().move(table_);
  EXPECT_EQ(Committed(), (Ids{1, 2, 3}));
  EXPECT_EQ(table_.RecordCount(), 3u);
}

TEST_P(CursorRuleTest, DropsANewRecordWithOnlyItsRecIdWritten) {
  table_.Insert();
  // RecId does not mark a change modified, so writing it alone still leaves the new record
  // unwritten, and its 40 never reaches MaxRecId.
  table_.Field(kRecId).SetAsFloat(40);
  GetParam().move(table_);
  EXPECT_EQ(Committed(), (Ids{1, 2, 3}));
  EXPECT_EQ(table_.MaxRecId(), 3);
}

TEST_P(CursorRuleTest, CommitsAModifiedNewRecordAtItsPlace) {
  table_.Insert();
  // Writing an empty string still marks the record modified, so the move commits it with number 4
  // at its place before 2.
  table_.Field(kD).SetAsString("");
  GetParam().move(table_);
  EXPECT_EQ(Committed(), (Ids{1, 4, 2, 3}));
  EXPECT_EQ(table_.MaxRecId(), 4);
  // D keeps the empty text that was written.
  EXPECT_EQ(Committed(4)[kD], (FieldValue{false, 0, ""}));
}

TEST_P(CursorRuleTest, CommitsAModifiedEdit) {
  table_.Edit();
  table_.Field(kS).SetAsFloat(5);
  GetParam().move(table_);
  EXPECT_EQ(Committed(2)[kS].number, 5);
}

TEST_P(CursorRuleTest, DropsAnUnmodifiedEdit) {
  table_.Edit();
  // The 99 leaves the Edit unmodified, so the move drops it, and no row shows 99.
  table_.Field(kRecId).SetAsFloat(99);
  GetParam().move(table_);
  EXPECT_EQ(Committed(), (Ids{1, 2, 3}));
}

// "choosing another row" moves from record 2 to record 1.
INSTANTIATE_TEST_SUITE_P(
    Moves, CursorRuleTest,
    ::testing::Values(MoveCase{"First", [](PersTable& t) { t.First(); }}, MoveCase{"Next", [](PersTable& t) { t.Next(); }},
                      MoveCase{"Insert", [](PersTable& t) { t.Insert(); }},
                      MoveCase{"Append", [](PersTable& t) { t.Append(); }},
                      MoveCase{"choosing another row", [](PersTable& t) { t.GoToRecId(1); }}));

TEST_F(PersTableTest, NextMovesOnFromWhereTheRuleLeftTheCursor) {
  OpenWith(3);
  table_.GoToRecId(2);
  table_.Insert();  // dropped: 2 is current again, then 3
  table_.Next();
  EXPECT_EQ(CurrentRecId(table_), 3);
  table_.GoToRecId(2);
  // PostInserted places 4 before 2 and makes it current.
  PostInserted(table_);  // 4 committed before 2 and current, then 2
  table_.Insert();
  table_.Field(kS).SetAsFloat(1);
  // The modified pending 5 is committed before 4, and Next then moves on from 5 to 4.
  table_.Next();  // 5 committed before 4 and current, then 4
  EXPECT_EQ(RowRecIds(table_), (Ids{1, 5, 4, 2, 3}));
  EXPECT_EQ(CurrentRecId(table_), 4);
}

TEST_F(PersTableTest, ChoosingTheShownRowKeepsThePendingChange) {
  OpenWith(2);
  table_.GoToRecId(1);
  table_.Edit();
  table_.Field(kS).SetAsFloat(3);
  // Choosing the record that is already current is not a move, so the pending Edit and later the
  // pending Insert under its offered number survive.
  table_.GoToRecId(1);
  EXPECT_EQ(table_.State(), TableState::Edit);
  table_.Insert();
  const std::int32_t offered = *CurrentRecId(table_);
  table_.GoToRecId(offered);
  EXPECT_EQ(table_.State(), TableState::Insert);
}

TEST_F(PersTableTest, ChoosingAMissingRowOnlySettlesThePendingChange) {
  OpenWith(2);
  table_.GoToRecId(1);
  table_.Edit();
  table_.Field(kS).SetAsFloat(3);
  // No row has number 77. The modified Edit is still committed, and the cursor stays on record 1.
  table_.GoToRecId(77);
  EXPECT_EQ(table_.State(), TableState::Browse);
  EXPECT_EQ(CurrentRecId(table_), 1);
  EXPECT_EQ(table_.Field(kS).AsString(), "3");
}

// ---- RecId rule -------------------------------------------------------------------

TEST_F(PersTableTest, DeletedNumbersAreNotGivenAgain) {
  table_.Open();
  for (int i = 0; i < 3; ++i) PostInserted(table_);
  while (table_.RecordCount() > 0) table_.Delete();
  PostInserted(table_);
  // Three numbers were given before all records were deleted, so the next record gets 4, not 1.
  EXPECT_EQ(RowRecIds(table_), (Ids{4}));
}

struct OfferedIdCase {
  const char* label;
  // Each entry is the RecId carried into one Post. nullopt means the RecId was cleared.
  std::vector<std::optional<std::int32_t>> carried;  // RecId written before each Post; nothing: cleared
  Ids stored;
};

void PrintTo(const OfferedIdCase& c, std::ostream* os) { *os << c.label; }

class RecIdRuleTest : public PersTableTest, public ::testing::WithParamInterface<OfferedIdCase> {};

// A carried number is stored only when it is above MaxRecId, and otherwise the record gets
// MaxRecId+1. In "10 over 3, then 5", 1, 2, 3 and 10 are kept, but 5 is not above 10, so it
// becomes 11.
TEST_P(RecIdRuleTest, KeepsOnlyNumbersAboveEveryEarlierOne) {
  table_.Open();
  for (const auto& carried : GetParam().carried) PostLoaded(table_, carried);
  EXPECT_EQ(RowRecIds(table_), GetParam().stored);
  std::int32_t largest = 0;
  // MaxRecId must equal the largest stored number.
  for (std::int32_t id : GetParam().stored) largest = std::max(largest, id);
  EXPECT_EQ(table_.MaxRecId(), largest);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RecIdRuleTest,
    ::testing::Values(OfferedIdCase{"rising kept", {1, 2, 3}, {1, 2, 3}},
                      OfferedIdCase{"gaps kept", {3, 10, 11}, {3, 10, 11}},
                      OfferedIdCase{"10 over 3, then 5", {1, 2, 3, 10, 5}, {1, 2, 3, 10, 11}},
                      OfferedIdCase{"cleared", {std::nullopt, std::nullopt}, {1, 2}},
                      OfferedIdCase{"equal to the largest", {4, 4, 4}, {4, 5, 6}},
                      OfferedIdCase{"zero and negative", {0, -5, std::numeric_limits<std::int32_t>::min()}, {1, 2, 3}},
                      OfferedIdCase{"falling", {3, 2, 1}, {3, 4, 5}}));

TEST_F(PersTableTest, NumberingRestartsAfterCloseAndOpen) {
  OpenWith(3);
  table_.Close();
  table_.Open();
  PostInserted(table_);
  // The three earlier numbers are forgotten after Close and Open, so the first new record is 1
  // again.
  EXPECT_EQ(RowRecIds(table_), (Ids{1}));
}

TEST_F(PersTableTest, IssuedButDroppedNumbersAreOfferedAgain) {
  OpenWith(2);
  table_.Insert();
  table_.Cancel();
  table_.Append();
  // Number 3 was offered to the Insert and dropped by Cancel. MaxRecId rises only on Post, so the
  // Append is offered 3 again.
  EXPECT_EQ(CurrentRecId(table_), 3);
}

// A roster file may bring the largest RecId there is; from then on every new
// record needs some other number not in use, and nothing may fail.
class SaturatedRecIdTest : public PersTableTest {
 protected:
  static constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

  // Sorting places any repeated number next to its twin, where adjacent_find finds it.
  void ExpectUniqueIds() {
    Ids ids = RowRecIds(table_);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "a RecId is used twice";
  }
};

TEST_F(SaturatedRecIdTest, LoadedLargestThenNewRecordsGetFreeNumbers) {
  table_.Open();
  PostLoaded(table_, 1);
  PostLoaded(table_, 2);
  PostLoaded(table_, kLargest);
  // 3 is not above kLargest, so it is renumbered, and neither MaxRecId+1 nor anything above
  // kLargest exists for it.
  PostLoaded(table_, 3);  // not above the largest: renumbered
  PostLoaded(table_, kLargest);
  PostLoaded(table_, std::nullopt);
  EXPECT_EQ(table_.MaxRecId(), kLargest);
  EXPECT_EQ(table_.RecordCount(), 6u);
  ExpectUniqueIds();
  // 500 rounds of inserts. Every multiple of 7 also deletes the just-posted record, and every
  // multiple of 11 loads the number i, which may already be taken.
  for (int i = 0; i < 500; ++i) {
    table_.Insert();
    const std::int32_t offered = *CurrentRecId(table_);
    Ids inUse = RowRecIds(table_);
    // The rows include the pending record itself, so a count of 1 means no committed record
    // already holds the offered number.
    EXPECT_EQ(std::count(inUse.begin(), inUse.end(), offered), 1) << "offered " << offered;
    table_.Field(kS).SetAsFloat(1);
    table_.Post();
    if (i % 7 == 0) table_.Delete();
    if (i % 11 == 0) PostLoaded(table_, i);  // a number perhaps in use
  }
  ExpectUniqueIds();
  // MaxRecId stays pinned at kLargest through all the rounds.
  EXPECT_EQ(table_.MaxRecId(), kLargest);
}

TEST_F(SaturatedRecIdTest, EditsAndDeletesKeepNumbersUnique) {
  table_.Open();
  PostLoaded(table_, kLargest - 1);
  PostLoaded(table_, kLargest);
  // Both loaded numbers are near the top, so the 50 inserts must find free numbers below them.
  for (int i = 0; i < 50; ++i) PostInserted(table_);
  table_.First();
  for (int i = 0; i < 10; ++i) table_.Delete();
  table_.Edit();
  table_.Field(kS).SetAsFloat(3);
  table_.Post();
  for (int i = 0; i < 50; ++i) PostInserted(table_);
  // 2 loaded + 50 inserted - 10 deleted + 50 inserted = 92.
  EXPECT_EQ(table_.RecordCount(), 92u);
  ExpectUniqueIds();
}

TEST_F(SaturatedRecIdTest, ReopeningEndsTheSaturation) {
  table_.Open();
  PostLoaded(table_, kLargest);
  table_.Close();
  table_.Open();
  PostLoaded(table_, std::nullopt);
  // Reopening resets MaxRecId to 0, so a cleared RecId again gets 1.
  EXPECT_EQ(RowRecIds(table_), (Ids{1}));
}

// ---- display rows ------------------------------------------------------------------

TEST_F(PersTableTest, RowsShowThePendingNewRecordAtItsPlace) {
  OpenWith(2);
  table_.GoToRecId(2);
  table_.Insert();
  table_.Field(kName).SetAsString("new");
  ASSERT_EQ(table_.RowCount(), 3u);
  // The pending record shows at row 1 with its written name, and record 2 moves down to row 2.
  EXPECT_EQ(table_.Row(1)[kName].text, "new");
  EXPECT_EQ(table_.Row(2)[kRecId].number, 2);
  EXPECT_EQ(table_.CurrentRow(), 1u);
  table_.Cancel();
  EXPECT_EQ(table_.RowCount(), 2u);
  // Cancel removes the pending row. Record 2 becomes current again and is back at row 1.
  EXPECT_EQ(table_.CurrentRow(), 1u);
}

}  // namespace
}  // namespace tolvaro
