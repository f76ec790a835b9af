// Opens the help index on MORLEVIX.HLP as the program's F1 does, with the
// boxes answered, and prints the path of the help file the viewer shows.
// Started from beside a program, it finds what that program would find.
#include <cstdio>
#include "framework/TApplication.h"
#include "framework/testing/TestSeams.h"

int main(int argc, char** argv) {
    InitWindowSystem(argc, argv);
    std::string box;
    seams::answerBoxes([&](const seams::BoxRecord& shown) {
        box = shown.text;
        return IDOK;
    });
    const bool opened = WinHelp(0, "MORLEVIX.HLP", HELP_INDEX, 0);
    const seams::HelpViewerView viewer = seams::helpViewer();
    if (!opened || !viewer.open) {
        std::fprintf(stderr, "no help: %s\n", box.c_str());
        return 1;
    }
    std::printf("%s\n", viewer.page.c_str());
    return 0;
}
