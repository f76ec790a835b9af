// The window layer seen from the program's side: what windows receive and in
// which order, from their making to their deletion, and the message loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LayerHarness.h"
#include "support/WindowLink.h"

namespace {

using namespace layertest;

TEST_F(Layer, ChildElementsExistDuringSetUpAndTheFirstSizeComesAfterIt) {
    Frame* frame = makeFrame();
    take();
    bool listDuringSetup = false;
    auto* window = new ListWindow(journal, frame);
    window->onSetup = [&] { listDuringSetup = IsWindow(window->list->HWindow); };
    ASSERT_EQ(app->MakeWindow(window), window);

    Journal seen = take();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], "window setup");
    EXPECT_EQ(seen[1], "list setup");
    EXPECT_EQ(seen[2].rfind("list size restored", 0), 0u) << seen[2];
    EXPECT_EQ(seen[3].rfind("window size restored", 0), 0u) << seen[3];
    EXPECT_TRUE(listDuringSetup);
    // The size message carries the client size the window reports.
    RECT client;
    GetClientRect(window->HWindow, &client);
    EXPECT_EQ(seen[3], "window size restored " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    EXPECT_GT(client.right, 100);
    EXPECT_GT(client.bottom, 50);
    // A child of the frame is shown once made, and becomes the active one.
    EXPECT_TRUE(IsWindowVisible(window->HWindow));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "window active"), seen.end());
}

TEST_F(Layer, PostedMessagesKeepTheirOrderAndThoseOfDeadWindowsAreDropped) {
    Frame* frame = makeFrame();
    Window* a = make<Window>(journal, "a", frame, "A");
    Window* b = make<Window>(journal, "b", frame, "B");
    const HWND bHandle = b->HWindow;
    take();

    EXPECT_TRUE(PostMessage(a->HWindow, WM_USER + 1));
    EXPECT_TRUE(PostMessage(bHandle, WM_USER + 2));
    EXPECT_TRUE(PostMessage(a->HWindow, WM_USER + 3));
    DestroyWindow(bHandle);
    EXPECT_FALSE(PostMessage(bHandle, WM_USER + 4));
    seams::runPending();

    Journal seen = take();
    Journal users;
    for (const std::string& line : seen)
        if (line.find(" user ") != std::string::npos) users.push_back(line);
    EXPECT_EQ(users, (Journal{"a user 1", "a user 3"}));
    // Handles are never given again.
    Window* c = make<Window>(journal, "c", frame, "C");
    EXPECT_GT(c->HWindow, bHandle);
    EXPECT_FALSE(IsWindow(bHandle));
}

TEST_F(Layer, AUserCloseDestroysTheWindowAndTheObjectGoesAfterTheDispatch) {
    Frame* frame = makeFrame();
    Window* child = make<Window>(journal, "child", frame, "Child");
    const HWND handle = child->HWindow;
    take();

    seams::closeByUser(handle);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(take(), (Journal{"child close", "child destroy", "child close returned", "child deleted"}));
    EXPECT_TRUE(frame->Children().empty());
}

TEST_F(Layer, ChildrenAreDestroyedNewestFirstAndDeletedInThatOrder) {
    Frame* frame = makeFrame();
    make<Window>(journal, "one", frame, "One");
    auto* two = make<ListWindow>(journal, frame);
    make<Window>(journal, "three", frame, "Three");
    ASSERT_NE(two, nullptr);
    take();

    DestroyWindow(frame->HWindow);
    EXPECT_EQ(take(), (Journal{"three destroy", "list destroy", "window destroy", "one destroy", "frame destroy",
                               "three deleted", "list deleted", "window deleted", "one deleted",
                               "frame deleted"}));
    EXPECT_EQ(app->MainWindow, nullptr);
    // The main window's end asks the program to end.
    seams::runPending();
    EXPECT_EQ(seams::quitRequested(), 0);
}

TEST_F(Layer, TheLinkFromLowerLayersDestroysWindows) {
    Frame* frame = makeFrame();
    Window* child = make<Window>(journal, "child", frame, "Child");
    const HWND handle = child->HWindow;
    windowlink::destroy(handle);
    EXPECT_FALSE(IsWindow(handle));
    windowlink::destroy(handle);   // a dead handle: nothing happens
}

TEST_F(Layer, AQuitTakenByAPumpEndsTheLoopOnceTheResponseHasReturned) {
    class App : public TApplication {
    public:
        App(Journal& journal) : TApplication("Loop", nullptr, nullptr, "", 0), journal_(journal) {}
        void InitMainWindow() override {
            auto* frame = new Frame(journal_);
            frame->onUser = [frame](UINT n) {
                if (n != 1) return;
                PostQuitMessage(7);
                MSG msg;
                while (PeekMessage(&msg)) DispatchMessage(&msg);
                frame->note("pump done");
                PostMessage(frame->HWindow, WM_USER + 2);
            };
            frame->onSetup = [frame] { PostMessage(frame->HWindow, WM_USER + 1); };
            MainWindow = frame;
        }
        Journal& journal_;
    };
    App loop(journal);
    loop.Run();
    EXPECT_EQ(loop.Status, 7);
    Journal users;
    for (const std::string& line : journal)
        if (line.find(" user ") != std::string::npos || line.find("pump") != std::string::npos)
            users.push_back(line);
    EXPECT_EQ(users, (Journal{"frame user 1", "frame pump done"}));
}

TEST_F(Layer, RunShowsTheMainWindowAndEndsWithTheQuitCode) {
    class App : public TApplication {
    public:
        App(Journal& journal) : TApplication("Loop", nullptr, nullptr, "", 0), journal_(journal) {}
        void InitMainWindow() override {
            auto* frame = new Frame(journal_);
            frame->onUser = [frame](UINT) {
                frame->note(IsWindowVisible(frame->HWindow) ? "shown" : "hidden");
                frame->CloseWindow();
            };
            frame->onSetup = [frame] { PostMessage(frame->HWindow, WM_USER + 1); };
            MainWindow = frame;
        }
        Journal& journal_;
    };
    App loop(journal);
    loop.Status = 99;
    loop.Run();
    EXPECT_EQ(loop.Status, 0);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "frame shown"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "frame deleted"), journal.end());
    EXPECT_EQ(loop.MainWindow, nullptr);
}

TEST_F(Layer, AWindowThatCannotBeMadeIsReportedAndDeleted) {
    struct Case { int answer; bool quits; };
    for (Case c : {Case{IDYES, false}, Case{IDNO, true}}) {
        seams::reset();
        seams::answerBoxes([&](const seams::BoxRecord&) { return c.answer; });
        Frame* frame = makeFrame();
        take();
        seams::failCreations(1);
        EXPECT_EQ(app->MakeWindow(new Window(journal, "lost", frame, "Lost")), nullptr);
        EXPECT_EQ(take(), (Journal{"lost deleted"}));
        ASSERT_EQ(seams::boxesShown().size(), 1u);
        const seams::BoxRecord& box = seams::boxesShown()[0];
        EXPECT_EQ(box.text, "Error received: error code = -1\nOK to proceed ?");
        EXPECT_EQ(box.caption, "Layer test");
        EXPECT_EQ(box.style, MB_YESNO | MB_ICONQUESTION);
        seams::runPending();
        EXPECT_EQ(seams::quitRequested().has_value(), c.quits) << c.answer;
        // The next one is made again.
        EXPECT_NE(make<Window>(journal, "next", frame, "Next"), nullptr);
    }
}

}  // namespace
