// The saving process of the interrupted-save test on Windows. It builds both
// rosters, says "ready" on its standard output, then saves them over the
// target one after the other, starting with the one the target does not
// hold, until it is ended from outside; it ends with 1 only when a save
// fails.
// Arguments: the target, and "a" or "b" for the roster the target holds.

#include <windows.h>

#include <string>
#include <string_view>

#include "tests/rosterfile/interrupted_save_rosters.h"

int wmain(int argc, wchar_t** argv) {
  using namespace tolvaro::testing;
  if (argc != 3) return 2;
  const std::string target = Utf8Name(argv[1]);
  const bool holdsFirst = std::wstring_view(argv[2]) == L"a";
  SavedRoster first('a');
  SavedRoster second('b');
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "ready\n", 6, &written, nullptr);
  try {
    for (bool saveFirst = !holdsFirst;; saveFirst = !saveFirst) SaveRoster((saveFirst ? first : second).table, target);
  } catch (...) {
  }
  return 1;
}
