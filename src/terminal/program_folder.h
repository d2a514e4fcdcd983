#pragma once
// Where the running program's own file lies, found without the current folder: what lies
// beside it (the other program, the picture modules) is trusted, what lies in a data folder is
// not.
#include <string>

namespace drawbank {

// The folder of the running program's file: /proc's link where there is one, else the path it
// was started by (resolved at the first call) or the installed prefix, each only when it is the
// running file itself. Empty when none is: nothing is then started or loaded from beside it.
// `useProc` false passes over /proc, as on a system without it.
std::string programFolder(bool useProc = true);

// True when the file at `path` is the program that runs in this process (its program headers
// are the ones loaded).
bool isRunningProgram(const std::string& path);

}  // namespace drawbank
