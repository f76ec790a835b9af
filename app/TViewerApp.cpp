#include "TViewerApp.h"

#include "TMainFrame.h"

TViewerApp::TViewerApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                       const char* cmdLine, int cmdShow)
    : TApplication(name, instance, prevInstance, cmdLine, cmdShow) {
    HAccTable = LoadAccelerators(instance, "MAIN_ACCEL");
}

TViewerApp::~TViewerApp() = default;

void TViewerApp::InitMainWindow() {
    MainWindow = new TMainFrame("Quorvane Catalog viewer");
}

void TViewerApp::PumpMessages() {
    // A quit taken here is dispatched like any other message; the layer holds
    // it until the response that pumps has returned, so the program ends after
    // the wait rather than in the middle of it.
    MSG msg;
    while (PeekMessage(&msg)) {
        if (!ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}
