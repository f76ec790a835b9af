// The window layer seen from the program's side: what windows receive and in
// which order, from their making to their deletion, and the message loop.
#include <gtest/gtest.h>

#include <string>

#include "LayerHarness.h"
#include "support/WindowLink.h"

namespace {

using namespace layertest;

// Checks what windows note in a shared journal as they are made, messaged, closed and destroyed.
// The comparison, sequenceIs(), is tested first on hand-written journals, its failure texts
// included, because the other tests rest on it. Those make windows under a frame, call take() to
// drop the notes of the preparation, act, and compare what take() then gives. Where posted
// messages matter, seams::runPending() or a whole Run() serves the queue before the comparison.
TEST(Sequence, MarksLetThroughWhatMayVaryAndNothingElse) {
    struct Case {
        const char* what;
        Journal seen;
        Sequence expected;
        // Looked for within the failure message, so a case may give the whole text or only its
        // telling part.
        const char* difference;   // nullptr: the sequences agree
    };
    const Sequence optional{"a setup", {"a active", kOptional}, "a deleted"};
    // A repeated entry needs at least one match, and its run ends at the first other line: after
    // "w timer 0", a "w timer 1" is held against "w deleted".
    const Sequence repeated{"w setup", {"w timer 0", kRepeated}, "w deleted"};
    // With kAnyDetail the expected words must be followed by a space or the end: "a size restored"
    // accepts "a size restored 1x2" but not "a size restoredx".
    const Case cases[] = {
        {"the same", {"a setup", "a deleted"}, {"a setup", "a deleted"}, nullptr},
        {"both empty", {}, {}, nullptr},
        {"a line too many", {"a setup", "a deleted"}, {"a setup"},
         "at seen line 2: nothing more expected, seen \"a deleted\""},
        {"a line missing", {"a setup"}, {"a setup", "a deleted"},
         "at seen line 2: expected \"a deleted\", the journal ended"},
        {"out of order", {"b setup", "a setup"}, {"a setup", "b setup"},
         "at seen line 1: expected \"a setup\", seen \"b setup\""},
        {"details compared", {"a size restored 1x2"}, {"a size restored"}, "seen \"a size restored 1x2\""},
        {"details passed over", {"a size restored 1x2"}, {{"a size restored", kAnyDetail}}, nullptr},
        {"no details at all", {"a size restored"}, {{"a size restored", kAnyDetail}}, nullptr},
        {"only whole words", {"a size restoredx"}, {{"a size restored", kAnyDetail}}, "seen \"a size restoredx\""},
        {"optional missing", {"a setup", "a deleted"}, optional, nullptr},
        {"optional there", {"a setup", "a active", "a deleted"}, optional, nullptr},
        {"optional twice", {"a setup", "a active", "a active", "a deleted"}, optional,
         "at seen line 3: expected \"a deleted\", seen \"a active\""},
        {"repeated once", {"w setup", "w timer 0", "w deleted"}, repeated, nullptr},
        {"repeated thrice", {"w setup", "w timer 0", "w timer 0", "w timer 0", "w deleted"}, repeated, nullptr},
        {"repeated never", {"w setup", "w deleted"}, repeated,
         "expected \"w timer 0\" (repeated), seen \"w deleted\""},
        {"optional and repeated never", {"w setup"}, {"w setup", {"w timer 0", kOptional | kRepeated}}, nullptr},
        {"another between repeats", {"w setup", "w timer 0", "w timer 1", "w timer 0", "w deleted"}, repeated,
         "at seen line 3: expected \"w deleted\", seen \"w timer 1\""},
    };
    for (const Case& c : cases) {
        const ::testing::AssertionResult result = sequenceIs(c.seen, c.expected);
        // One check for both kinds of case: agreement is demanded exactly where no difference is
        // given.
        EXPECT_EQ(bool(result), c.difference == nullptr) << c.what << ": " << result.message();
        if (c.difference) {
            EXPECT_NE(std::string(result.message()).find(c.difference), std::string::npos)
                << c.what << ": " << result.message();
        }
    }
}

TEST_F(Layer, ChildElementsExistDuringSetUpAndTheFirstSizeComesAfterIt) {
    Frame* frame = makeFrame();
    take();
    bool listDuringSetup = false;
    // Built with new and made in a second step, because onSetup must be in place before
    // MakeWindow() runs the set-up.
    auto* window = new ListWindow(journal, frame);
    window->onSetup = [&] { listDuringSetup = IsWindow(window->list->HWindow); };
    ASSERT_EQ(app->MakeWindow(window), window);

    // The size message carries the client size the window reports; a child of
    // the frame is shown once made, and becomes the active one.
    RECT client;
    GetClientRect(window->HWindow, &client);
    const std::string size = std::to_string(client.right) + "x" + std::to_string(client.bottom);
    // The list's size line precedes the window's own, as the list is made and sized within the
    // window's set-up. Only the window's numbers are compared.
    EXPECT_TRUE(sequenceIs(take(), {"window setup", "list setup", {"list size restored", kAnyDetail},
                                    "window size restored " + size, "window active"}));
    EXPECT_TRUE(listDuringSetup);
    EXPECT_GT(client.right, 100);
    EXPECT_GT(client.bottom, 50);
    EXPECT_TRUE(IsWindowVisible(window->HWindow));
}

TEST_F(Layer, PostedMessagesKeepTheirOrderAndThoseOfDeadWindowsAreDropped) {
    Frame* frame = makeFrame();
    Window* a = make<Window>(journal, "a", frame, "A");
    Window* b = make<Window>(journal, "b", frame, "B");
    // Kept apart from the object, since DestroyWindow() also deletes b and its HWindow can't be
    // read afterwards.
    const HWND bHandle = b->HWindow;
    take();

    // The message for b lies between the two for a, so dropping it must leave both of a's in place
    // and in order.
    EXPECT_TRUE(PostMessage(a->HWindow, WM_USER + 1));
    EXPECT_TRUE(PostMessage(bHandle, WM_USER + 2));
    EXPECT_TRUE(PostMessage(a->HWindow, WM_USER + 3));
    DestroyWindow(bHandle);
    // A post to a handle already dead is refused at once, unlike the earlier one, which was
    // accepted and then dropped from the queue.
    EXPECT_FALSE(PostMessage(bHandle, WM_USER + 4));
    seams::runPending();

    // The one left is active again before the queue is served.
    EXPECT_TRUE(sequenceIs(take(), {"b destroy", "a active", "b deleted", "a user 1", "a user 3"}));
    // Handles are never given again.
    Window* c = make<Window>(journal, "c", frame, "C");
    // A handle kept past its window's end therefore can't come to mean a newer window.
    EXPECT_GT(c->HWindow, bHandle);
    EXPECT_FALSE(IsWindow(bHandle));
}

// The close handler still runs on the object after the window is destroyed, hence "child close
// returned" must come before "child deleted"; deleting at once would pull the object from under
// its own method.
TEST_F(Layer, AUserCloseDestroysTheWindowAndTheObjectGoesAfterTheDispatch) {
    Frame* frame = makeFrame();
    Window* child = make<Window>(journal, "child", frame, "Child");
    const HWND handle = child->HWindow;
    take();

    seams::closeByUser(handle);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(sequenceIs(take(), {"child close", "child destroy", "child close returned", "child deleted"}));
    EXPECT_TRUE(frame->Children().empty());
}

// A window's own children go before it: "list destroy" precedes "window destroy", and "frame
// destroy" comes last. No object is deleted until the whole tree has been destroyed.
TEST_F(Layer, ChildrenAreDestroyedNewestFirstAndDeletedInThatOrder) {
    Frame* frame = makeFrame();
    make<Window>(journal, "one", frame, "One");
    auto* two = make<ListWindow>(journal, frame);
    make<Window>(journal, "three", frame, "Three");
    ASSERT_NE(two, nullptr);
    take();

    DestroyWindow(frame->HWindow);
    EXPECT_TRUE(sequenceIs(take(), {"three destroy", "list destroy", "window destroy", "one destroy",
                                    "frame destroy", "three deleted", "list deleted", "window deleted",
                                    "one deleted", "frame deleted"}));
    EXPECT_EQ(app->MainWindow, nullptr);
    // The main window's end asks the program to end.
    seams::runPending();
    // Compares with a quit code of 0, which differs from no quit having been asked for.
    EXPECT_EQ(seams::quitRequested(), 0);
}

TEST_F(Layer, TheLinkFromLowerLayersDestroysWindows) {
    Frame* frame = makeFrame();
    Window* child = make<Window>(journal, "child", frame, "Child");
    const HWND handle = child->HWindow;
    // The handle alone is passed, and it stays usable as a number after the window is gone; the
    // second call passes simply by returning.
    windowlink::destroy(handle);
    EXPECT_FALSE(IsWindow(handle));
    windowlink::destroy(handle);   // a dead handle: nothing happens
}

// The response to user message 1 posts the quit and then pumps messages itself, so the quit is
// taken by the inner pump and not by Run(). Run() must still end with code 7, and only after "pump
// done" shows the response went on to its end.
TEST_F(Layer, AQuitTakenByAPumpEndsTheLoopOnceTheResponseHasReturned) {
    class App : public TApplication {
    public:
        App(Journal& journal) : TApplication("Loop", nullptr, nullptr, "", 0), journal_(journal) {}
        void InitMainWindow() override {
            auto* frame = new Frame(journal_);
            frame->onUser = [frame](UINT n) {
                // Message 2 must not be served at all; if it were, this keeps it from posting a
                // second quit, and its journal line would fail the comparison.
                if (n != 1) return;
                PostQuitMessage(7);
                MSG msg;
                while (PeekMessage(&msg)) DispatchMessage(&msg);
                frame->note("pump done");
                PostMessage(frame->HWindow, WM_USER + 2);
            };
            // Posted during set-up, so it waits in the queue until the loop runs.
            frame->onSetup = [frame] { PostMessage(frame->HWindow, WM_USER + 1); };
            MainWindow = frame;
        }
        Journal& journal_;
    };
    {
        // The inner block destroys the App before the journal is read, so whatever happens to the
        // frame at the program's end is already noted.
        App loop(journal);
        loop.Run();
        EXPECT_EQ(loop.Status, 7);
    }
    // What was posted after the quit is never served; how the frame goes at
    // the program's end is not this test's matter.
    EXPECT_TRUE(sequenceIs(take(), {"frame setup", {"frame size restored", kAnyDetail}, "frame user 1",
                                    "frame pump done", {"frame destroy", kOptional}, "frame deleted"}));
}

TEST_F(Layer, RunShowsTheMainWindowAndEndsWithTheQuitCode) {
    class App : public TApplication {
    public:
        App(Journal& journal) : TApplication("Loop", nullptr, nullptr, "", 0), journal_(journal) {}
        void InitMainWindow() override {
            auto* frame = new Frame(journal_);
            // Served by the loop, by which time Run() must have shown the frame. CloseWindow()
            // then ends it from the program's side, and no "frame close" line is expected, unlike
            // after a close by the user.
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
    // A value other than the expected 0, so that the check after Run() proves the status was
    // written.
    loop.Status = 99;
    loop.Run();
    EXPECT_EQ(loop.Status, 0);
    EXPECT_TRUE(sequenceIs(take(), {"frame setup", {"frame size restored", kAnyDetail}, "frame user 1",
                                    "frame shown", "frame destroy", "frame deleted"}));
    EXPECT_EQ(loop.MainWindow, nullptr);
}

TEST_F(Layer, AWindowThatCannotBeMadeIsReportedAndDeleted) {
    struct Case { int answer; bool quits; };
    for (Case c : {Case{IDYES, false}, Case{IDNO, true}}) {
        // Each case starts afresh; a box or quit left from the one before would upset the counts
        // below.
        seams::reset();
        seams::answerBoxes([&](const seams::BoxRecord&) { return c.answer; });
        Frame* frame = makeFrame();
        take();
        // Set only after the frame exists, so the one failure falls on "lost".
        seams::failCreations(1);
        EXPECT_EQ(app->MakeWindow(new Window(journal, "lost", frame, "Lost")), nullptr);
        // Neither set-up nor destroy is noted. MakeWindow() has disposed of the object, so the
        // caller gets nullptr and must not delete it again.
        EXPECT_TRUE(sequenceIs(take(), {"lost deleted"})) << c.answer;
        ASSERT_EQ(seams::boxesShown().size(), 1u);
        const seams::BoxRecord& box = seams::boxesShown()[0];
        EXPECT_EQ(box.text, "Error received: error code = -1\nOK to proceed ?");
        EXPECT_EQ(box.caption, "Layer test");
        EXPECT_EQ(box.style, MB_YESNO | MB_ICONQUESTION);
        seams::runPending();
        // Answering Yes carries on, answering No asks the program to quit.
        EXPECT_EQ(seams::quitRequested().has_value(), c.quits) << c.answer;
        // The next one is made again.
        EXPECT_NE(make<Window>(journal, "next", frame, "Next"), nullptr);
    }
}

}  // namespace
