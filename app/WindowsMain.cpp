#include <cstdio>
#include <string>
#include <vector>
#include "TViewerApp.h"
#include "app/WindowModule.h"
#include "framework/TApplication.h"
#include "resources/ProgramResources.h"

namespace {

// The command line once the window system has taken its own options: the
// catalog files it names (every argument that is not an option; after "--"
// every argument is a file) and the first option nobody knows.
struct StartArguments {
    std::vector<std::string> files;
    std::string unknownOption;
};

StartArguments startArguments(const std::vector<std::string>& arguments) {
    StartArguments start;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (!options || argument.size() < 2 || argument[0] != '-') {
            start.files.push_back(argument);
        } else if (start.unknownOption.empty()) {
            start.unknownOption = argument;
        }
    }
    return start;
}

}  // namespace

// The viewer with its windows. The program has read the options already; one
// the window system did not take after all (one of its X11 options on
// Wayland) still ends the start here.
extern "C" __attribute__((visibility("default"))) int morlevix_windows_main(int argc, char** argv) {
    InitWindowSystem(argc, argv);
    const StartArguments start = startArguments(ProgramArguments());
    if (!start.unknownOption.empty()) {
        std::fprintf(stderr, "morlevix: unknown option: %s\nTry 'morlevix --help'.\n",
                     start.unknownOption.c_str());
        return 2;
    }
    registerProgramResources();
    TViewerApp app("Quorvane catalog viewer", nullptr, nullptr, "", SW_SHOWNORMAL);
    app.openOnStart(start.files);
    app.Run();
    return app.Status;
}
