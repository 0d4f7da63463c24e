#include "session/roster_session.h"

#include <gtest/gtest.h>

#include <string>

#include "roster/pers_record.h"

namespace tolvaro {
namespace {

std::string Name(PersTable& table) { return table.Field(kName).AsString(); }

TEST(RosterSessionTest, StartsAsTheToolDoes) {
  RosterSession session;
  EXPECT_FALSE(session.mdPers.IsOpen());
  EXPECT_EQ(session.mdPers.FieldCount(), kPersFieldCount);
  for (PersTable* list : {&session.mdBat1, &session.mdBat2}) {
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(list->FieldCount(), 1) << list->Name();
  }
  EXPECT_FALSE(session.rules.SuppressRecalc());
  EXPECT_EQ(session.random.Seed(), 0u);

  // The rules work on this very roster: a write recomputes at once.
  session.rules.NewPers();
  session.mdPers.Edit();
  session.mdPers.Field(kS).SetAsFloat(2);
  EXPECT_EQ(session.mdPers.Field(kE).AsString(), "239");
}

TEST(RosterSessionTest, RefillCopiesAnOpenRosterOnly) {
  RosterSession session;
  session.RefillDuelLists();
  EXPECT_FALSE(session.mdBat1.FindField("Login"));
  EXPECT_FALSE(session.mdBat2.FindField("Login"));

  for (const char* name : {"first", "second", "third"}) {
    session.rules.NewPers();
    session.mdPers.Edit();
    session.mdPers.Field(kName).SetAsString(name);
  }
  session.mdPers.Post();
  session.mdPers.First();  // "third"
  session.mdPers.Edit();
  session.mdPers.Field(kName).SetAsString("renamed");  // pending: settled by the refill

  session.RefillDuelLists();
  EXPECT_EQ(session.mdPers.State(), TableState::Browse);
  EXPECT_EQ(Name(session.mdPers), "first");  // walked to its last record
  for (PersTable* list : {&session.mdBat1, &session.mdBat2}) {
    ASSERT_EQ(list->RecordCount(), 3u) << list->Name();
    EXPECT_EQ(Name(*list), "first") << list->Name();
    list->First();
    EXPECT_EQ(Name(*list), "renamed") << list->Name();
  }
}

}  // namespace
}  // namespace tolvaro
