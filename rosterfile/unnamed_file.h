#pragma once

#include <string>

namespace tolvaro::rosterfile {

// Files that no name leads to until they are complete: if the process dies
// while writing one, the system frees it and nothing is left in the folder.

// A new empty file in folder, open for writing, with the permission bits
// mode less the umask; -1 when the system or the folder's file system cannot
// make one, or when it could not be named later (no /proc), and for any
// other refusal: the caller then takes the way of a named file, which meets
// the same refusal and reports it.
int OpenUnnamedFile(const std::string& folder, unsigned mode);

// Gives the unnamed file open as fd the name, which must lie on the same
// file system; false with errno set when the system refuses (EEXIST: the
// name is taken, nothing is replaced).
bool NameUnnamedFile(int fd, const std::string& name);

}  // namespace tolvaro::rosterfile
