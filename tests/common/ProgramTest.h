#pragma once
// The fixture of every test that runs the program's own windows: the layer's
// fixture, the program's resources registered, and the slots through which
// the windows hand requests to each other emptied before and after the test.
#include <vector>

#include "framework/testing/TestSeams.h"
#include "resources/ProgramResources.h"
#include "tests/common/LayerTest.h"
#include "windows/HandOver.h"
#include "windows/TCatalogWnd.h"
#include "windows/TDetailWnd.h"

namespace fixture {

class ProgramTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        registerProgramResources();
        emptyHandOver();
    }

    void TearDown() override {
        LayerTest::TearDown();
        emptyHandOver();
    }

    // The parent's children of that class whose windows still stand, oldest first.
    template <class W>
    static std::vector<W*> liveChildren(TWindowsObject& parent) {
        std::vector<W*> found;
        for (TWindowsObject* child : parent.Children())
            if (auto* w = dynamic_cast<W*>(child); w && IsWindow(w->HWindow)) found.push_back(w);
        return found;
    }

    // For a test that goes the user's road through the whole program: every
    // box and dialog answered OK, the help file found, and the test's clock
    // in use, so the splash's five seconds pass at once.
    static void answerEverything() {
        seams::useTestClock(100000);
        seams::answerBoxes([](const seams::BoxRecord&) { return IDOK; });
        seams::answerDialogs([](TWindowsObject&) { return IDOK; });
        seams::answerHelp([](const seams::HelpRecord&) { return true; });
    }

private:
    static void emptyHandOver() {
        handover::frameWindow = 0;
        handover::currentCatalog = nullptr;
        handover::currentEntry = nullptr;
        TCatalogWnd::requested = nullptr;
        TDetailWnd::requested = nullptr;
    }
};

}  // namespace fixture
