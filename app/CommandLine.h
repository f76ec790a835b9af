#pragma once
#include <ostream>

// The program's modes that need no display: --find, --reindex, --help and
// --version. Called first thing in main(), before the window system starts.
// handled says whether the arguments asked for one of them; if so the
// result is the exit status (as grep's: 0 matches, 1 none, 2 an error) and
// the program ends. Anything else (file names, the window system's own
// options) is left to the viewer's start.
int runCommandLine(int argc, char** argv, bool& handled);

// The same, writing to the given streams.
int runCommandLine(int argc, char** argv, bool& handled, std::ostream& out, std::ostream& err);
