#pragma once
// The fixture of every test that makes windows: the folders and settings of
// FolderTest, and the window layer forgotten before and after the test, so no
// window, queued message or answer of one test reaches the next.
#include <memory>

#include "framework/TApplication.h"
#include "framework/testing/TestSeams.h"
#include "tests/common/FolderTest.h"

namespace fixture {

class LayerTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        seams::reset();
    }

    void TearDown() override {
        seams::reset();
        app.reset();
        FolderTest::TearDown();
    }

    // The test's own application, when it makes one; it goes after the windows.
    std::unique_ptr<TApplication> app;
};

}  // namespace fixture
