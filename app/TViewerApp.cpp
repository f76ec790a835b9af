#include "TViewerApp.h"

#include "TMainFrame.h"

TViewerApp::TViewerApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                       const char* cmdLine, int cmdShow)
    : TApplication(name, instance, prevInstance, cmdLine, cmdShow) {}

TViewerApp::~TViewerApp() = default;

void TViewerApp::InitMainWindow() {
    MainWindow = new TMainFrame("Quorvane Catalog viewer");
}

void TViewerApp::PumpMessages() {
    // A quit taken here would be lost to the main loop, so it is held and
    // posted again once the queue is empty: the program ends after the wait.
    bool quitHeld = false;
    int quitCode = 0;
    MSG msg;
    while (PeekMessage(&msg)) {
        if (msg.message == WM_QUIT) {
            quitHeld = true;
            quitCode = static_cast<std::int16_t>(msg.wParam);
            continue;
        }
        if (!ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (quitHeld) PostQuitMessage(quitCode);
}
