#pragma once
// The viewer started in the test's own process as the program starts it: its
// application, its frame made and shown, the greeting come and gone.
#include <gtest/gtest.h>

#include <memory>

#include "app/TMainFrame.h"
#include "app/TViewerApp.h"
#include "framework/testing/TestSeams.h"

namespace apptest {

inline void startViewer(std::unique_ptr<TViewerApp>& program, TMainFrame*& frame, HWND& frameWindow) {
    program = std::make_unique<TViewerApp>("Quorvane catalog viewer", nullptr, nullptr, "", SW_SHOWNORMAL);
    frame = new TMainFrame("Quorvane Catalog viewer");
    ASSERT_NE(program->MakeWindow(frame), nullptr);
    program->MainWindow = frame;
    frameWindow = frame->HWindow;
    ShowWindow(frameWindow, SW_SHOWNORMAL);
    seams::runPending();   // the splash comes and goes
    ASSERT_NE(frame->indexWindow(), nullptr);
}

}  // namespace apptest
