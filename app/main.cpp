#include <cstdio>
#include <string>
#include "app/CommandLine.h"
#include "app/WindowModule.h"

// The program itself holds no window library: --find, --reindex, --help and
// --version run without loading one, and a start with windows hands over
// to the window module.
int main(int argc, char** argv) {
    bool handled = false;
    const int status = runCommandLine(argc, argv, handled);
    if (handled) return status;
    if (const std::string unknown = unknownStartOption(argc, argv); !unknown.empty()) {
        std::fprintf(stderr, "morlevix: unknown option: %s\nTry 'morlevix --help'.\n", unknown.c_str());
        return 2;
    }
    return runWindows(argc, argv);
}
