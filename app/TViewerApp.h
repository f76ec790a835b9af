#pragma once
#include <string>
#include <vector>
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

    // The catalog files named at start (the desktop hands over the files
    // opened with the program); the frame opens each one's window once the
    // index window stands.
    void openOnStart(std::vector<std::string> files) { filesToOpen_ = std::move(files); }
    const std::vector<std::string>& filesToOpen() const { return filesToOpen_; }

private:
    std::vector<std::string> filesToOpen_;
};
