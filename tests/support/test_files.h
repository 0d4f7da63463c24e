#pragma once

// Files for tests, on the system the tests run on. Names are what the file
// access takes: the file system's bytes on a POSIX system, UTF-8 on Windows.
//
//   TempFolder            a folder of its own for one test, removed with all
//                         it holds (read-only entries included); File(name)
//                         gives the name of an entry, Names() the sorted
//                         names in it, NamesBut(name) those besides name.
//   WriteFileBytes(path, bytes), ReadFileBytes(path)
//                         a whole file written or read as it stands.
//   MakeHardLink(existing, link)
//                         a second name of a file.
//   RunInChild(work)      (POSIX only) work in a forked child process, for
//                         faults that must not touch the test's process;
//                         gives back the text that work returned.
//   ChildProcess(work)    (POSIX only) the same, running beside the test
//                         until Result() waits for it.
//   Beside(work)          work running beside the test: a ChildProcess on a
//                         POSIX system, a thread on Windows; Result() waits.
//   Signal                Send() on one side, Wait() (a minute at most) on
//                         the other.

#ifdef _WIN32
#include "tests/support/test_files_win32.h"
#else
#include "tests/support/test_files_posix.h"
#endif
