#pragma once
#include "framework/TApplication.h"

// The viewer's application object: it makes the main frame and can serve the
// queue from inside a response, which the start-up splash needs.
class TViewerApp : public TApplication {
public:
    TViewerApp(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
               const char* cmdLine, int cmdShow);
    ~TViewerApp() override;

    void InitMainWindow() override;
    // Handles every message waiting in the queue, then returns.
    virtual void PumpMessages();
};
