#include "TViewerApp.h"
#include "framework/TApplication.h"
#include "resources/ProgramResources.h"

// The command line is not read: every start is the same.
int main(int argc, char** argv) {
    InitWindowSystem(argc, argv);
    registerProgramResources();
    TViewerApp app("Quorvane catalog viewer", nullptr, nullptr, "", SW_SHOWNORMAL);
    app.Run();
    return app.Status;
}
