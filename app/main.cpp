#include <string>
#include <vector>
#include "TViewerApp.h"
#include "app/CommandLine.h"
#include "framework/TApplication.h"
#include "resources/ProgramResources.h"

namespace {

// The catalog files named on the command line: every argument that is not an
// option; after "--" every argument is a file.
std::vector<std::string> namedFiles(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (!options || argument.size() < 2 || argument[0] != '-') {
            files.push_back(argument);
        }
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    // --find, --reindex, --help and --version need no display.
    bool handled = false;
    const int status = runCommandLine(argc, argv, handled);
    if (handled) return status;
    InitWindowSystem(argc, argv);
    registerProgramResources();
    TViewerApp app("Quorvane catalog viewer", nullptr, nullptr, "", SW_SHOWNORMAL);
    app.openOnStart(namedFiles(ProgramArguments()));
    app.Run();
    return app.Status;
}
