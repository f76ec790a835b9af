#pragma once
#include <ostream>
#include <string>

// The program's modes that need no display: --find, --reindex, --help and
// --version. Called first thing in main(), before the window system starts.
// handled says whether the arguments asked for one of them; if so the
// result is the exit status (as grep's: 0 matches, 1 none, 2 an error) and
// the program ends. Anything else (file names, the window system's own
// options) is left to the viewer's start.
int runCommandLine(int argc, char** argv, bool& handled);

// The same, writing to the given streams.
int runCommandLine(int argc, char** argv, bool& handled, std::ostream& out, std::ostream& err);

// The first argument of a start with windows that is an option neither the
// viewer nor the window system takes, or "" when there is none. Read before
// the window system starts, so that a typo is reported as one also where
// there is no display. The window system's own options (-platform NAME,
// -style NAME, -display HOST:N, -geometry WxH, -reverse, ...) and their
// values pass; after "--" every argument is a file.
std::string unknownStartOption(int argc, char** argv);
