#pragma once
#include <string>
#include <vector>

// The viewer's windows live in a module of their own, loaded only by a start
// with windows, so that the modes without a display never load the window
// libraries. The module is looked for beside the program (the build tree),
// then in MORLEVIX_MODULE_FOLDER relative to it (../libexec/morlevix when
// installed); never where the current folder or the environment points.

// The module's one entry point: the viewer's main(), called with the
// program's own arguments; the result is the exit status.
extern "C" int morlevix_windows_main(int argc, char** argv);

// Where the module is looked for, in order, for a program in folder.
std::vector<std::string> windowModuleCandidates(const std::string& folder);

// Loads the module and runs its entry point; 2 after a message when it
// cannot be loaded.
int runWindows(int argc, char** argv);
