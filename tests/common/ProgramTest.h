#pragma once
// The fixture of every test that runs the program's own windows: the layer's
// fixture, the program's resources registered, and the slots through which
// the windows hand requests to each other emptied before and after the test.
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
