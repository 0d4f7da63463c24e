// A save cut short (a process killed before its commit) may leave its hidden
// new file beside the target; the next save of the same file removes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rosterfile/file_replacement.h"
#include "tests/support/roster_test_support.h"

namespace tolvaro {
namespace {

using rosterfile::FileReplacement;
using testing::TempFolder;
using testing::WriteFileBytes;

// Of the names in the folder, only the temporaries that earlier saves of
// roster.sav left behind are removed.
TEST(StaleTemporaries, NextSaveOfTheFileRemovesThem) {
  TempFolder folder;
  const std::string target = folder.File("roster.sav");
  WriteFileBytes(target, "old content");
  const std::vector<std::string> kept = {".other.sav.0123456789ab.tmp", ".roster.sav.tmp",
                                         ".roster.sav.0123456789ab.tmp.sav", "roster.sav.0123456789ab.tmp"};
  for (const std::string& name : kept) WriteFileBytes(folder.File(name), "keep");
  WriteFileBytes(folder.File(".roster.sav.0123456789ab.tmp"), "left by a killed save");
  WriteFileBytes(folder.File(".roster.sav.fedcba987654.tmp"), "left by a killed save");

  FileReplacement file(target);
  file.Write("new content");
  file.Commit();
  std::vector<std::string> expected = kept;
  expected.push_back("roster.sav");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
}

}  // namespace
}  // namespace tolvaro
