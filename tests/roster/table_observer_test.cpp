/*
 * Checks the notifications PersTable sends to attached TableObserver objects. A mirror rebuilds a
 * table's rows from notifications alone while seeded random sequences of roster, cursor, copy and
 * hold operations run. After every call the mirror checks that an announcement arrives while the
 * table is still unchanged, and that a completion closes the pair opened last. Fixed tests record
 * the exact event lists for insert, write, post, cancel, delete, cursor moves, open, close, copy
 * and swap, and for nested holds that fold held-back work into one reset pair. A last test
 * detaches one observer from inside another's callback.
 */
#include "roster/table_observer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "roster/error.h"
#include "roster/held_notifications.h"
#include "roster/pers_record.h"
#include "roster/roster_rules.h"
#include "roster/pers_table.h"
#include "tests/roster/pers_table_helpers.h"

namespace tolvaro {
namespace {

using ::tolvaro::testing::PostLoaded;

// Keeps its own copy of a table's display rows, built from notifications only,
// the way a grid's item model does; after every notification it compares the
// copy with the table: at the first call of a pair the table must not have
// changed yet, and the second call must end the pair opened last.
class MirrorObserver : public TableObserver {
 public:
  // The mirror starts from the table's present contents, so every later event can be applied as a
  // change to it.
  explicit MirrorObserver(const PersTable& table) : table_(table) { Reread(); }

  void TableAboutToReset() override { Announce("about to reset", "reset"); }
  void TableReset() override {
    // Ends reports a failure and returns false unless this reset closes an open "about to reset".
    if (!Ends("reset")) return;
    Reread();
    Record("reset");
  }
  void RowAboutToBeInserted(std::size_t row) override {
    // A row equal to the size is allowed, because it appends after the last row.
    if (row > rows_.size()) return Fault("RowAboutToBeInserted past the end", row);
    Announce("about to insert", "inserted " + std::to_string(row));
  }
  void RowInserted(std::size_t row) override {
    if (!Ends("inserted " + std::to_string(row))) return;
    // The new row is read from the table only after the insert is done, as an item model would.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), table_.Row(row));
    Record("inserted", row);
  }
  void RowAboutToBeRemoved(std::size_t row) override {
    if (row >= rows_.size()) return Fault("RowAboutToBeRemoved past the end", row);
    Announce("about to remove", "removed " + std::to_string(row));
  }
  void RowRemoved(std::size_t row) override {
    if (!Ends("removed " + std::to_string(row))) return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    Record("removed", row);
  }
  void RowChanged(std::size_t row) override {
    // Row, field and current events must come outside any pair, so one that arrives while a pair
    // is open is a fault.
    if (!Ends(std::nullopt)) return;
    if (row >= rows_.size()) return Fault("RowChanged past the end", row);
    rows_[row] = table_.Row(row);
    Record("changed", row);
  }
  void FieldChanged(int field) override {
    if (!Ends(std::nullopt)) return;
    // A field event needs a current row and an index within the table's field count.
    if (!current_ || field < 0 || field >= table_.FieldCount()) return Fault("FieldChanged without a row", field);
    Record("field", static_cast<std::size_t>(field));
  }
  void CurrentChanged() override {
    if (!Ends(std::nullopt)) return;
    current_ = table_.CurrentRow();
    Record("current");
  }

  // Between operations the mirror must equal the table in full.
  void ExpectInStep(const std::string& after) {
    // Between steps, no pair may still be waiting for its end.
    EXPECT_FALSE(awaited_) << "a pair left open after " << after << "\n" << log_.str();
    ExpectRowsInStep(after);
    EXPECT_EQ(current_, table_.CurrentRow()) << "current row after " << after << "\n" << log_.str();
    EXPECT_EQ(open_, table_.IsOpen()) << after;
  }

  void ClearLog() { log_.str(""); }

 private:
  void Reread() {
    open_ = table_.IsOpen();
    rows_.clear();
    for (std::size_t row = 0; row < table_.RowCount(); ++row) rows_.push_back(table_.Row(row));
    current_ = table_.CurrentRow();
  }

  // The mirror is checked against the table after each logged event. For the first call of a pair,
  // the mirror is still unchanged, so a match proves the table has not changed yet either.
  void Record(const char* what, std::optional<std::size_t> at = std::nullopt) {
    log_ << what;
    if (at) log_ << " " << *at;
    log_ << "\n";
    ExpectRowsInStep(what);
  }

  void ExpectRowsInStep(const std::string& after) {
    // ASSERT returns only from this helper. Skipping once any failure exists keeps later
    // mismatches out of the output.
    if (::testing::Test::HasFailure()) return;  // the first fault tells the story
    ASSERT_EQ(rows_.size(), table_.RowCount()) << "row count after " << after << "\n" << log_.str();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      ASSERT_EQ(rows_[row], table_.Row(row)) << "row " << row << " after " << after << "\n" << log_.str();
    }
  }

  void Fault(const char* what, std::size_t at) { ADD_FAILURE() << what << " " << at << "\n" << log_.str(); }

  // The first call of a pair: the table still as the copy shows it.
  void Announce(const char* what, std::string end) {
    if (!Ends(std::nullopt)) return;
    Record(what);
    // Until the awaited end arrives, any other call fails in Ends.
    awaited_ = std::move(end);
  }

  // Whether the call is the one awaited: the end of the open pair, or, with
  // none open, any call but an end.
  bool Ends(const std::optional<std::string>& end) {
    // With no pair open, awaited_ and end are both empty and match, so any call that is not an end
    // passes.
    if (awaited_ == end) {
      awaited_.reset();
      return true;
    }
    ADD_FAILURE() << (end ? *end : std::string("a call outside a pair")) << " heard while awaiting "
                  << awaited_.value_or("no end") << "\n"
                  << log_.str();
    // The open pair is dropped even on a mismatch, so one stray call yields one failure instead of
    // a chain. A false return tells the caller not to update the mirror.
    awaited_.reset();
    return false;
  }

  const PersTable& table_;
  bool open_ = false;
  std::vector<PersRecord> rows_;
  std::optional<std::size_t> current_;
  std::optional<std::string> awaited_;  // the end of the pair that is open
  std::ostringstream log_;
};

// One random step on the roster; a refused step is as good as any other.
struct Step {
  const char* name;
  std::function<void(PersTable&, RosterRules&, PersTable& other, std::mt19937&)> run;
};

// Returns the RecId of a random row. An empty table yields 1, so the RecId steps still have a
// number to use.
std::int32_t AnyRecId(PersTable& table, std::mt19937& random) {
  if (table.RowCount() == 0) return 1;
  return table.Row(std::uniform_int_distribution<std::size_t>(0, table.RowCount() - 1)(random))[kRecId].number;
}

const std::vector<Step>& Steps() {
  // Next and NewPers are listed twice, so a uniform pick lands on each of them twice as often as
  // on the other steps.
  static const std::vector<Step> steps = {
      {"First", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.First(); }},
      {"Next", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Next(); }},
      {"Next", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Next(); }},
      {"Insert", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Insert(); }},
      {"Append", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Append(); }},
      {"Edit", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Edit(); }},
      {"Post", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Post(); }},
      {"Cancel", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Cancel(); }},
      {"Delete", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Delete(); }},
      {"NewPers", [](PersTable&, RosterRules& r, PersTable&, std::mt19937&) { r.NewPers(); }},
      {"NewPers", [](PersTable&, RosterRules& r, PersTable&, std::mt19937&) { r.NewPers(); }},
      {"DeletePers", [](PersTable&, RosterRules& r, PersTable&, std::mt19937&) { r.DeletePers(); }},
      {"write S",
       [](PersTable& t, RosterRules&, PersTable&, std::mt19937& g) {
         // S gets an integer from 1 to 5.
         t.Field(kS).SetAsFloat(std::uniform_int_distribution<int>(1, 5)(g));
       }},
      {"write M as text",
       [](PersTable& t, RosterRules&, PersTable&, std::mt19937& g) {
         // M gets text from 100 to 1000 in steps of 10; a draw of 37 writes "470".
         t.Field(kM).SetAsString(std::to_string(std::uniform_int_distribution<int>(0, 90)(g) * 10 + 100));
       }},
      {"clear M", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Field(kM).Clear(); }},
      {"write Name", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Field(kName).SetAsString("n"); }},
      {"write RecId",
       [](PersTable& t, RosterRules&, PersTable&, std::mt19937& g) { t.Field(kRecId).SetAsFloat(AnyRecId(t, g) + 1); }},
      {"choose a row", [](PersTable& t, RosterRules&, PersTable&, std::mt19937& g) { t.GoToRecId(AnyRecId(t, g)); }},
      {"Close", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Close(); }},
      {"Open", [](PersTable& t, RosterRules&, PersTable&, std::mt19937&) { t.Open(); }},
      {"copy into the other",
       [](PersTable& t, RosterRules&, PersTable& other, std::mt19937&) { other.CopyFrom(t); }},
      {"load-like under hold",
       [](PersTable& t, RosterRules&, PersTable&, std::mt19937& g) {
         // Observers should hear the close, open and loads below as a single reset pair.
         t.HoldNotifications();
         t.Close();
         t.Open();
         const int count = std::uniform_int_distribution<int>(0, 4)(g);
         // Up to four loaded records, each with a RecId drawn from 0 to 9.
         for (int i = 0; i < count; ++i) PostLoaded(t, std::uniform_int_distribution<int>(0, 9)(g));
         t.ReleaseNotifications();
       }},
  };
  return steps;
}

class RandomSequenceTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomSequenceTest, MirrorFollowsTheTableFromNotificationsAlone) {
  PersTable pers("mdPers");
  AddPersFields(pers);
  RosterRules roster(pers);
  PersTable other("mdBat1");
  MirrorObserver mirror(pers);
  MirrorObserver otherMirror(other);
  pers.Attach(&mirror);
  other.Attach(&otherMirror);

  std::mt19937 random(GetParam());
  const std::vector<Step>& steps = Steps();
  std::string history;
  // 600 steps per seed. A fatal ASSERT only leaves its helper, so the loop checks for it and
  // stops.
  for (int i = 0; i < 600 && !::testing::Test::HasFatalFailure(); ++i) {
    const Step& step = steps[std::uniform_int_distribution<std::size_t>(0, steps.size() - 1)(random)];
    // Once past 2000 characters, the history is cut to its last 1500.
    if (history.size() > 2000) history.erase(0, history.size() - 1500);  // the recent steps tell enough
    history += step.name;
    history += "; ";
    // The main mirror's log then holds only the events of the current step.
    mirror.ClearLog();
    try {
      step.run(pers, roster, other, random);
    } catch (const Error&) {
      history += "(refused) ";
    }
    mirror.ExpectInStep(history);
    otherMirror.ExpectInStep("(other) " + history);

    // Invariants of the table itself. A pending change may show any RecId
    // that code wrote; the committed numbers are unique.
    if (pers.State() == TableState::Browse) {
      std::vector<std::int32_t> ids;
      for (std::size_t row = 0; row < pers.RowCount(); ++row) ids.push_back(pers.Row(row)[kRecId].number);
      std::sort(ids.begin(), ids.end());
      EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end()) == ids.end()) << "RecId used twice after " << history;
    }
    // A row being inserted is shown as a row but not counted as a record.
    EXPECT_EQ(pers.RowCount(), pers.RecordCount() + (pers.State() == TableState::Insert ? 1 : 0));
    // A current row exists exactly when the table shows at least one row.
    EXPECT_EQ(pers.CurrentRow().has_value(), pers.RowCount() > 0) << history;
    if (!pers.IsOpen()) {
      EXPECT_EQ(pers.RowCount(), 0u);
    }
    if (HasFailure()) break;
  }
  pers.Detach(&mirror);
  other.Detach(&otherMirror);
}

// Seeds 1 to 30, since Range excludes its end.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSequenceTest, ::testing::Range(1u, 31u));

// What one operation tells a bound control, in order.
class RecordingObserver : public TableObserver {
 public:
  void TableAboutToReset() override { events.push_back("about to reset"); }
  void TableReset() override { events.push_back("reset"); }
  void RowAboutToBeInserted(std::size_t row) override { events.push_back("about to insert " + std::to_string(row)); }
  void RowInserted(std::size_t row) override { events.push_back("inserted " + std::to_string(row)); }
  void RowAboutToBeRemoved(std::size_t row) override { events.push_back("about to remove " + std::to_string(row)); }
  void RowRemoved(std::size_t row) override { events.push_back("removed " + std::to_string(row)); }
  void RowChanged(std::size_t row) override { events.push_back("changed " + std::to_string(row)); }
  void FieldChanged(int field) override { events.push_back("field " + std::to_string(field)); }
  void CurrentChanged() override { events.push_back("current"); }

  // Returns the events heard since the last call and leaves the list empty.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

class NotificationTest : public ::testing::Test {
 protected:
  // Three loaded records, RecIds 1, 2 and 3, with the second current. The observer is attached
  // last, so the setup is not heard.
  NotificationTest() {
    AddPersFields(table_);
    table_.Open();
    for (int i = 0; i < 3; ++i) PostLoaded(table_, std::nullopt);
    table_.GoToRecId(2);
    table_.Attach(&observer_);
  }
  ~NotificationTest() override { table_.Detach(&observer_); }

  using Events = std::vector<std::string>;
  PersTable table_{"mdPers"};
  RecordingObserver observer_;
};

TEST_F(NotificationTest, InsertWriteAndPostReportTheRowAtItsPlace) {
  table_.Insert();
  // Insert places the new row at the current row, 1, and makes it current.
  EXPECT_EQ(observer_.Take(), (Events{"about to insert 1", "inserted 1", "current"}));
  table_.Field(kS).SetAsFloat(2);
  // Writing S reports the row first, then the field by its index.
  EXPECT_EQ(observer_.Take(), (Events{"changed 1", "field 3"}));
  table_.Post();
  // Post reports row 1 again, then the current row.
  EXPECT_EQ(observer_.Take(), (Events{"changed 1", "current"}));
}

TEST_F(NotificationTest, CancelAndDeleteReportTheRemovedRow) {
  table_.Append();
  observer_.Take();
  table_.Cancel();
  // Append added row 3 after the three records, and Cancel removes it again.
  EXPECT_EQ(observer_.Take(), (Events{"about to remove 3", "removed 3", "current"}));
  table_.First();
  observer_.Take();
  table_.Delete();
  EXPECT_EQ(observer_.Take(), (Events{"about to remove 0", "removed 0", "current"}));
}

TEST_F(NotificationTest, TheCursorRuleReportsBeforeTheMove) {
  table_.Insert();
  observer_.Take();
  table_.First();
  // Moving off an unwritten insert removes it first. One current event follows the removal and
  // another follows the move.
  EXPECT_EQ(observer_.Take(), (Events{"about to remove 1", "removed 1", "current", "current"}));
}

TEST_F(NotificationTest, OpenAndCloseReset) {
  table_.Close();
  EXPECT_EQ(observer_.Take(), (Events{"about to reset", "reset"}));
  // Closing an already closed table is silent, so only the Open is heard.
  table_.Close();
  table_.Open();
  EXPECT_EQ(observer_.Take(), (Events{"about to reset", "reset"}));
}

// The first change under a hold announces the reset that the release makes.
TEST_F(NotificationTest, HeldBackWorkIsReportedOnceOnRelease) {
  // Holds nest, so two holds need two releases.
  table_.HoldNotifications();
  table_.HoldNotifications();
  table_.Edit();
  // Edit alone sends nothing while held.
  EXPECT_TRUE(observer_.Take().empty());
  table_.Field(kS).SetAsFloat(2);
  // The first real change sends only the announcement; its reset waits for the last release.
  EXPECT_EQ(observer_.Take(), (Events{"about to reset"}));
  table_.Post();
  table_.ReleaseNotifications();
  // One hold is still in force.
  EXPECT_TRUE(observer_.Take().empty());
  table_.ReleaseNotifications();
  EXPECT_EQ(observer_.Take(), (Events{"reset"}));
  table_.ReleaseNotifications();  // unbalanced: ignored
  table_.First();
  // After the balanced releases, events are sent at once again.
  EXPECT_EQ(observer_.Take(), (Events{"current"}));
}

TEST_F(NotificationTest, ReleaseWithoutChangesSaysNothing) {
  table_.HoldNotifications();
  table_.ReleaseNotifications();
  EXPECT_TRUE(observer_.Take().empty());
}

// Each change of the rows or of the whole table comes as a pair around it:
// the first call finds the table as it was (its rows, the row about to go
// still there), the second the table as it is.
class PairedObserver : public TableObserver {
 public:
  explicit PairedObserver(const PersTable& table) : table_(table) {}

  void TableAboutToReset() override { Note("about to reset"); }
  void TableReset() override { Note("reset"); }
  void RowAboutToBeInserted(std::size_t row) override { Note("about to insert " + std::to_string(row)); }
  void RowInserted(std::size_t row) override { Note("inserted " + std::to_string(row)); }
  void RowAboutToBeRemoved(std::size_t row) override {
    // Reads the RecId of the row being removed, which must still be in the table.
    Note("about to remove " + std::to_string(row) + " RecId " + std::to_string(table_.Row(row)[kRecId].number));
  }
  void RowRemoved(std::size_t row) override { Note("removed " + std::to_string(row)); }
  void RowChanged(std::size_t row) override { Note("changed " + std::to_string(row)); }
  void FieldChanged(int field) override { Note("field " + std::to_string(field)); }
  void CurrentChanged() override { Note("current"); }

  std::vector<std::string> events;

 private:
  // Each event with the rows the table shows as it is heard.
  void Note(const std::string& event) {
    // An insert heard before the row appears logs as "about to insert 1 / 3 rows".
    events.push_back(event + " / " + std::to_string(table_.RowCount()) + (table_.IsOpen() ? " rows" : " closed"));
  }

  const PersTable& table_;
};

struct PairCase {
  const char* what;
  std::function<void(PersTable& table, PersTable& other)> prepare;  // heard by nobody
  std::function<void(PersTable& table, PersTable& other)> change;
  // The exact events expected, in order.
  std::vector<std::string> heard;
};

// Lets gtest name a failing case by its what text.
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.what; }

class PairTest : public ::testing::TestWithParam<PairCase> {};

// Three committed records, RecIds 1, 2, 3; the second current.
TEST_P(PairTest, AnnouncesTheTableAsItWasThenReportsItAsItIs) {
  const PairCase& c = GetParam();
  PersTable table("mdPers");
  AddPersFields(table);
  table.Open();
  for (int i = 0; i < 3; ++i) PostLoaded(table, std::nullopt);
  table.GoToRecId(2);
  PersTable other("mdBat1");
  AddPersFields(other);
  other.Open();
  PostLoaded(other, 7);
  // prepare runs before the observer is attached, so its events are not recorded.
  if (c.prepare) c.prepare(table, other);

  PairedObserver observer(table);
  table.Attach(&observer);
  c.change(table, other);
  table.Detach(&observer);
  EXPECT_EQ(observer.events, c.heard);
}

// The other table holds one row, RecId 7, so copy and swap leave one row. The new record in the
// cancel case has RecId 4, one above the highest, 3.
INSTANTIATE_TEST_SUITE_P(
    Changes, PairTest,
    ::testing::Values(
        PairCase{"insert", nullptr, [](PersTable& t, PersTable&) { t.Insert(); },
                 {"about to insert 1 / 3 rows", "inserted 1 / 4 rows", "current / 4 rows"}},
        PairCase{"append", nullptr, [](PersTable& t, PersTable&) { t.Append(); },
                 {"about to insert 3 / 3 rows", "inserted 3 / 4 rows", "current / 4 rows"}},
        PairCase{"cancel of a new record", [](PersTable& t, PersTable&) { t.Insert(); },
                 [](PersTable& t, PersTable&) { t.Cancel(); },
                 {"about to remove 1 RecId 4 / 4 rows", "removed 1 / 3 rows", "current / 3 rows"}},
        PairCase{"delete", nullptr, [](PersTable& t, PersTable&) { t.Delete(); },
                 {"about to remove 1 RecId 2 / 3 rows", "removed 1 / 2 rows", "current / 2 rows"}},
        PairCase{"delete of an edited record", [](PersTable& t, PersTable&) {
                   t.Edit();
                   t.Field(kS).SetAsFloat(5);
                 },
                 [](PersTable& t, PersTable&) { t.Delete(); },
                 {"about to remove 1 RecId 2 / 3 rows", "removed 1 / 2 rows", "current / 2 rows"}},
        PairCase{"a whole record at once", nullptr,
                 [](PersTable& t, PersTable&) { t.InsertRecord(PersRecord(static_cast<std::size_t>(t.FieldCount()))); },
                 {"about to insert 1 / 3 rows", "inserted 1 / 4 rows", "changed 1 / 4 rows", "current / 4 rows"}},
        PairCase{"close", nullptr, [](PersTable& t, PersTable&) { t.Close(); },
                 {"about to reset / 3 rows", "reset / 0 closed"}},
        PairCase{"open", [](PersTable& t, PersTable&) { t.Close(); }, [](PersTable& t, PersTable&) { t.Open(); },
                 {"about to reset / 0 closed", "reset / 0 rows"}},
        PairCase{"copy", nullptr, [](PersTable& t, PersTable& other) { t.CopyFrom(other); },
                 {"about to reset / 3 rows", "reset / 1 rows"}},
        PairCase{"copy into a closed table", [](PersTable& t, PersTable&) { t.Close(); },
                 [](PersTable& t, PersTable& other) { t.CopyFrom(other); },
                 {"about to reset / 0 closed", "reset / 1 rows"}},
        PairCase{"swap", nullptr, [](PersTable& t, PersTable& other) { t.SwapContent(other); },
                 {"about to reset / 3 rows", "reset / 1 rows"}},
        PairCase{"held back",
                 nullptr,
                 [](PersTable& t, PersTable&) {
                   HeldNotifications held(t);
                   // The delete, append and post leave three rows, and all are heard as one reset
                   // pair when held goes out of scope at the end of the lambda.
                   t.Delete();
                   t.Append();
                   t.Post();
                 },
                 {"about to reset / 3 rows", "reset / 3 rows"}},
        PairCase{"a walk to the end under a hold",
                 nullptr,
                 [](PersTable& t, PersTable&) {
                   HeldNotifications held(t);
                   // Cursor moves alone also count as held work and give a reset pair.
                   for (t.First(); !t.Eof(); t.Next()) {
                   }
                 },
                 {"about to reset / 3 rows", "reset / 3 rows"}}));

// An observer may detach another one that has not heard the event yet; the
// detached one must hear nothing more.
TEST_F(NotificationTest, ADetachedObserverHearsNothingMore) {
  struct Detacher : TableObserver {
    PersTable* table = nullptr;
    TableObserver* victim = nullptr;
    void TableAboutToReset() override {}
    void TableReset() override {}
    void RowAboutToBeInserted(std::size_t) override {}
    void RowInserted(std::size_t) override {}
    void RowAboutToBeRemoved(std::size_t) override {}
    void RowRemoved(std::size_t) override {}
    void RowChanged(std::size_t) override {}
    void FieldChanged(int) override {}
    // Removes the victim while the table is still sending this event.
    void CurrentChanged() override { table->Detach(victim); }
  };
  // observer_ is reattached after detacher, so detacher hears First's event first and detaches
  // observer_ before it is reached.
  table_.Detach(&observer_);
  Detacher detacher;
  detacher.table = &table_;
  detacher.victim = &observer_;
  table_.Attach(&detacher);
  table_.Attach(&observer_);
  table_.First();
  // observer_ was detached before its turn, so it heard nothing.
  EXPECT_TRUE(observer_.Take().empty());
  table_.Detach(&detacher);
}

}  // namespace
}  // namespace tolvaro
