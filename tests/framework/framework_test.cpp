// The window layer seen from the program's side: what windows receive and in
// which order, lists, dialogs, menus, fonts, timers, the clock and help.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/Resources.h"
#include "framework/TApplication.h"
#include "framework/TBWindow.h"
#include "framework/TDialog.h"
#include "framework/TInputDialog.h"
#include "framework/TListBox.h"
#include "framework/TMDIFrame.h"
#include "framework/TWindow.h"
#include "framework/testing/TestSeams.h"
#include "support/Alert.h"
#include "support/WindowLink.h"

namespace {

// What the windows of a test saw, one line each, in order.
using Journal = std::vector<std::string>;

// Turns the kind in a size message into the word used in journal lines. Kinds other than minimized
// and maximized count as restored.
std::string sizeName(WPARAM type) {
    switch (type) {
    case SIZE_MINIMIZED: return "minimized";
    case SIZE_MAXIMIZED: return "maximized";
    default: return "restored";
    }
}

// Reports every message the tests care about, then does what the framework
// would have done.
template <class Base>
class Reporting : public Base {
public:
    // Builds the base from the remaining arguments, then registers its own responses in place of
    // the base's. The responses pass the message on to the base themselves where its handling is
    // still wanted.
    template <class... Args>
    Reporting(Journal& journal, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), journal_(journal), name_(std::move(name)) {
        this->Respond(WM_SIZE, &Reporting::size);
        this->Respond(WM_ACTIVATE, &Reporting::activate);
        this->Respond(WM_CLOSE, &Reporting::close);
        this->Respond(WM_DESTROY, &Reporting::destroy);
        this->Respond(WM_TIMER, &Reporting::timer);
        this->Respond(WM_KEYDOWN, &Reporting::key);
        // Four private messages share one response, which finds the number again by subtracting
        // WM_USER.
        for (UINT n = 1; n <= 4; ++n) this->Respond(WM_USER + n, &Reporting::user);
    }
    // Runs before the members are destroyed, so the name can still be used. The journal has to be
    // alive at this point, whenever the framework deletes the window.
    ~Reporting() override { note("deleted"); }

    // The note comes before the base's work, so a parent's "setup" stands before those of the
    // children made in it. The hook comes after, when the children have their windows.
    void SetupWindow() override {
        note("setup");
        Base::SetupWindow();
        if (onSetup) onSetup();
    }

    void note(const std::string& what) { journal_.push_back(name_ + " " + what); }

    // Has to be set before MakeWindow, as it is called from SetupWindow.
    std::function<void()> onSetup;
    std::function<void(UINT)> onUser;
    bool passKeys = true;     // the key's native handling after the response
    // The client rectangle as it was when the latest size message arrived, before the base handled
    // it.
    RECT lastClient{};

private:
    // Writes lines such as "frame size restored 640x480": the width is in the low word of LParam
    // and the height in the high word, so 0x01E00280 gives 640 and 480.
    void size(RTMessage msg) {
        GetClientRect(this->HWindow, &lastClient);
        note("size " + sizeName(msg.WParam) + " " + std::to_string(LOWORD(DWORD(msg.LParam))) + "x" +
             std::to_string(HIWORD(DWORD(msg.LParam))));
        Base::WMSize(msg);
    }
    // The two ways of becoming active, by click or otherwise, are written alike; WA_INACTIVE is
    // the one value told apart.
    void activate(RTMessage msg) {
        note(msg.WParam == WA_INACTIVE ? "inactive" : "active");
        Base::WMActivate(msg);
    }
    // The second note uses the object after the base may have destroyed its window. It therefore
    // depends on the framework putting off the deletion until the response has returned, and the
    // tests check the resulting order.
    void close(RTMessage msg) {
        note("close");
        Base::WMClose(msg);
        note("close returned");
    }
    // The response expects the handle still to be valid. If it were not, the line would read
    // differently and the exact comparisons would fail.
    void destroy(RTMessage msg) {
        note(std::string("destroy") + (IsWindow(this->HWindow) ? "" : " (gone already)"));
        Base::WMDestroy(msg);
    }
    // The tick is noted and not passed on to the base.
    void timer(RTMessage msg) { note("timer " + std::to_string(msg.WParam)); }
    // With passKeys false the key stops here, and the control's own handling, such as moving a
    // selection, does not happen.
    void key(RTMessage msg) {
        note("key " + std::to_string(msg.WParam));
        if (passKeys) this->DefWndProc(msg);
    }
    // The hook runs inside the dispatch of the message, so it may pump messages, close the window
    // or post more.
    void user(RTMessage msg) {
        note("user " + std::to_string(msg.Message - WM_USER));
        if (onUser) onUser(msg.Message - WM_USER);
    }

    // A reference to the test's journal: windows of one test write into the same list, which gives
    // one common order across them.
    Journal& journal_;
    std::string name_;
};

using Window = Reporting<TBWindow>;
using List = Reporting<TListBox>;
using Dialog = Reporting<TDialog>;

// A main window that keeps the ids of the menu commands it received, in order.
class Frame : public Reporting<TMDIFrame> {
public:
    Frame(Journal& journal, const char* menu = "TEST_MENU")
        : Reporting<TMDIFrame>(journal, "frame", "Test frame", menu) {
        // Counted from 0 this is the "&Window" pop-up of the test menu, where the open children
        // are listed.
        ChildMenuPos = 1;
        // Item 902 of the menu is left out on purpose of this list, which gives the menu test an
        // item that exists but has no response.
        for (int id : {101, 102, 901}) Respond(CM_FIRST + id, &Frame::command);
    }
    std::vector<int> commands;

private:
    // Taking CM_FIRST away gives back the menu item's id, so command 101 is stored as 101.
    void command(RTMessage msg) { commands.push_back(int(msg.Message - CM_FIRST)); }
};

// A window with a list made in its constructor, as the program's windows are.
class ListWindow : public Window {
public:
    // The style masks are applied to the list's attributes before its window exists. Bits are
    // first cleared, then set, so a bit given in both ends up set.
    ListWindow(Journal& journal, TWindowsObject* parent, DWORD listStyleOff = 0, DWORD listStyleOn = 0)
        : Window(journal, "window", parent, "List window") {
        list = new List(journal, "list", this, 8009, 10, 10, 200, 100);
        list->Attr.Style = (list->Attr.Style & ~listStyleOff) | listStyleOn;
        // Notifications of a child arrive as ID_FIRST plus the child's id, here 8009.
        Respond(ID_FIRST + 8009, &ListWindow::notified);
    }
    // Owned through the parent link made by passing this window to its constructor, so it goes
    // when this window goes and must not be deleted by a test.
    List* list;
    std::vector<std::pair<WPARAM, WORD>> notes;   // control id, code

private:
    // WParam carries the control's id and the high word of LParam the notification code.
    void notified(RTMessage msg) { notes.push_back({msg.WParam, HIWORD(DWORD(msg.LParam))}); }
};

// An XPM picture: four by four pixels, two colours, one character for a pixel. The two colour
// lines are therefore followed by four rows of four.
const char* const kPicture[] = {"4 4 2 1", "a c #000000", "b c #FFFFFF", "abab", "baba", "abab", "baba"};

// The frame's menu. The null label is the separator, the text after the tab is the shortcut shown
// beside the item, and MF_HELP marks the pop-up that goes to the right end. Tests depend on the
// positions, so a new pop-up before "&Window" would need a new ChildMenuPos.
const MenuTemplate kMenu{
    "TEST_MENU",
    {
        {"&File", 0, MF_POPUP, {{"&Open", 101, 0, {}}, {nullptr, 0, MF_SEPARATOR, {}}, {"E&xit", 102, 0, {}}}},
        {"&Window", 0, MF_POPUP, {{"&Tile", CM_TILECHILDREN, 0, {}}, {"&Cascade", CM_CASCADECHILDREN, 0, {}},
                                   {"&Arrange Icons", CM_ARRANGEICONS, 0, {}}}},
        {"&Help", 0, MF_POPUP | MF_HELP, {{"&Index\tF1", 901, 0, {}}, {"&Keyboard", 902, 0, {}}}},
    }};

// A pop-up dialog visible from the start. Its buttons 1 and 2 are IDOK and IDCANCEL, which end the
// dialog; button 100 has no response. Tests repeat its size, 160 by 80, and the place of its OK
// button, so those must change together.
const DialogTemplate kPopup{
    "TEST_POPUP", 10, 10, 160, 80, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, "BorDlg", 8, "Helv",
    "A popup",
    {
        {"STATIC", "Two\nlines", 300, 4, 4, 100, 16, SS_LEFT},
        {"EDIT", "", 301, 4, 22, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {"BorBtn", "Button", 1, 4, 50, 32, 20, WS_TABSTOP},
        {"BorBtn", "Button", 2, 40, 50, 32, 20, WS_TABSTOP},
        {"BorBtn", "Button", 100, 120, 4, 20, 20, BBS_BITMAP},
        {"BorShade", "", 102, 2, 2, 150, 40, BSS_RGROUP},
    }};

// WS_CHILD instead of WS_POPUP makes this a panel inside its parent. Both fields are read-only,
// one with a single line and one with several.
const DialogTemplate kPanel{
    "TEST_PANEL", 0, 0, 120, 40, WS_CHILD | WS_VISIBLE | WS_BORDER, "BorDlg", 8, "Helv", "",
    {
        {"EDIT", "", 400, 4, 4, 60, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER},
        {"EDIT", "", 401, 4, 20, 60, 12, ES_READONLY | ES_MULTILINE | WS_BORDER},
    }};

// Dialogs and menus are looked up here by their names; a name not listed, such as
// NO_SUCH_TEMPLATE, makes the dialog fail. The table is registered by its address and so has
// static storage.
const ResourceTable kResources{{&kPopup, &kPanel}, {&kMenu}, {}, {{"#1100", kPicture}}};

class Layer : public ::testing::Test {
protected:
    // Runs once before the tests of a suite, ahead of the first SetUp, so templates can be found
    // when windows are made.
    static void SetUpTestSuite() { RegisterResources(&kResources); }

    // The seams are reset before the application is built, so it does not start with a test clock,
    // failures or answers left by another test. The box callback reads boxAnswer when a box
    // appears, so a test can replace that function later without registering again.
    void SetUp() override {
        seams::reset();
        app = std::make_unique<TApplication>("Layer test", nullptr, nullptr, "", SW_SHOWNORMAL);
        seams::answerBoxes([this](const seams::BoxRecord& box) { return boxAnswer(box); });
    }

    // The application is ended here and not left to the fixture's destructor. The journal is
    // declared after it and would be destroyed first, while windows deleted late still write into
    // it.
    void TearDown() override {
        seams::reset();
        app.reset();
    }

    // Records everything that reaches the journal from here on.
    Frame* makeFrame(bool show = true) {
        auto* frame = new Frame(journal);
        // The application has to know its main window, because destroying that window is what asks
        // the program to end.
        app->MainWindow = frame;
        EXPECT_EQ(app->MakeWindow(frame), frame);
        if (show) frame->Show(SW_SHOWNORMAL);
        // Delivers the messages that making and showing the frame left waiting, so that they do
        // not turn up in the middle of a test.
        seams::runPending();
        return frame;
    }

    // Makes a window of the given type through the application. On failure the result is null and
    // the object is already deleted, so the pointer must be checked where failure is possible.
    template <class W, class... Args>
    W* make(Args&&... args) {
        auto* w = new W(std::forward<Args>(args)...);
        return static_cast<W*>(app->MakeWindow(w));
    }

    // Hands over the lines so far and leaves the journal empty. The vector is swapped and not
    // replaced, as the windows hold references to it.
    Journal take() {
        Journal taken;
        taken.swap(journal);
        return taken;
    }

    // The answer to message boxes when a test sets none of its own.
    std::function<int(const seams::BoxRecord&)> boxAnswer = [](const seams::BoxRecord&) { return IDOK; };
    std::unique_ptr<TApplication> app;
    Journal journal;
};

// ---------------------------------------------------------------- lifetime

TEST_F(Layer, ChildElementsExistDuringSetUpAndTheFirstSizeComesAfterIt) {
    // Setup order is the subject here: the list inside the window must exist when the window's
    // setup has run, and no size message may come before that.
    Frame* frame = makeFrame();
    take();
    bool listDuringSetup = false;
    // Built by hand and not with make, since the hook has to be in place before the window is
    // made.
    auto* window = new ListWindow(journal, frame);
    window->onSetup = [&] { listDuringSetup = IsWindow(window->list->HWindow); };
    ASSERT_EQ(app->MakeWindow(window), window);

    Journal seen = take();
    // The lines below are read by index, so the test stops here when there are fewer.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], "window setup");
    // The list's setup lies inside the window's, because the base makes the children after the
    // window has noted its own setup.
    EXPECT_EQ(seen[1], "list setup");
    // Finding the text at position 0 means that the line starts with it; the measured size after
    // it is left open here.
    EXPECT_EQ(seen[2].rfind("list size restored", 0), 0u) << seen[2];
    EXPECT_EQ(seen[3].rfind("window size restored", 0), 0u) << seen[3];
    EXPECT_TRUE(listDuringSetup);
    // The size message carries the client size the window reports.
    RECT client;
    GetClientRect(window->HWindow, &client);
    // The numbers sent with the message must equal those GetClientRect gives afterwards, since
    // programs lay out their controls from either.
    EXPECT_EQ(seen[3], "window size restored " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    EXPECT_GT(client.right, 100);
    EXPECT_GT(client.bottom, 50);
    // A child of the frame is shown once made, and becomes the active one.
    EXPECT_TRUE(IsWindowVisible(window->HWindow));
    // Searched for anywhere in the journal, as its place among the later lines is not part of the
    // rule.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "window active"), seen.end());
}

TEST_F(Layer, PostedMessagesKeepTheirOrderAndThoseOfDeadWindowsAreDropped) {
    Frame* frame = makeFrame();
    Window* a = make<Window>(journal, "a", frame, "A");
    Window* b = make<Window>(journal, "b", frame, "B");
    // Copied before the window is destroyed, because the object goes with it.
    const HWND bHandle = b->HWindow;
    take();

    EXPECT_TRUE(PostMessage(a->HWindow, WM_USER + 1));
    EXPECT_TRUE(PostMessage(bHandle, WM_USER + 2));
    EXPECT_TRUE(PostMessage(a->HWindow, WM_USER + 3));
    // Message 2 is already waiting at this point. It has to be dropped when the queue runs, while
    // the messages before and after it still reach the other window.
    DestroyWindow(bHandle);
    // Posting to a dead handle is refused at once, unlike message 2, which was accepted.
    EXPECT_FALSE(PostMessage(bHandle, WM_USER + 4));
    seams::runPending();

    Journal seen = take();
    // Keeps the private messages alone, since the journal also holds lines about the destruction
    // and activation of windows.
    Journal users;
    for (const std::string& line : seen)
        if (line.find(" user ") != std::string::npos) users.push_back(line);
    EXPECT_EQ(users, (Journal{"a user 1", "a user 3"}));
    // Handles are never given again.
    Window* c = make<Window>(journal, "c", frame, "C");
    // Handles grow, so an old handle kept by the program cannot come to mean a new window.
    EXPECT_GT(c->HWindow, bHandle);
    EXPECT_FALSE(IsWindow(bHandle));
}

// The whole chain is compared: the close destroys the window inside its response, the response
// returns, and then the object is deleted.
TEST_F(Layer, AUserCloseDestroysTheWindowAndTheObjectGoesAfterTheDispatch) {
    Frame* frame = makeFrame();
    Window* child = make<Window>(journal, "child", frame, "Child");
    const HWND handle = child->HWindow;
    take();

    seams::closeByUser(handle);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(take(), (Journal{"child close", "child destroy", "child close returned", "child deleted"}));
    // A deleted child must also leave its parent's list, or the frame would later reach for an
    // object that is gone.
    EXPECT_TRUE(frame->Children().empty());
}

// The frame has three children, and the second has a child of its own, so the test shows the order
// both among brothers and between levels.
TEST_F(Layer, ChildrenAreDestroyedNewestFirstAndDeletedInThatOrder) {
    Frame* frame = makeFrame();
    make<Window>(journal, "one", frame, "One");
    auto* two = make<ListWindow>(journal, frame);
    make<Window>(journal, "three", frame, "Three");
    ASSERT_NE(two, nullptr);
    take();

    DestroyWindow(frame->HWindow);
    // Destruction runs from the newest child to the oldest and finishes a window's own children
    // first, hence the list before its window. Deletions begin when the last window is destroyed
    // and keep the same order.
    EXPECT_EQ(take(), (Journal{"three destroy", "list destroy", "window destroy", "one destroy", "frame destroy",
                               "three deleted", "list deleted", "window deleted", "one deleted",
                               "frame deleted"}));
    // The application's pointer is cleared, so it does not point to the deleted frame.
    EXPECT_EQ(app->MainWindow, nullptr);
    // The main window's end asks the program to end.
    seams::runPending();
    // The quit code is optional; comparing it with 0 also proves that a quit was requested.
    EXPECT_EQ(seams::quitRequested(), 0);
}

// Code that cannot use the window layer directly destroys windows through this link, by handle
// alone.
TEST_F(Layer, TheLinkFromLowerLayersDestroysWindows) {
    Frame* frame = makeFrame();
    Window* child = make<Window>(journal, "child", frame, "Child");
    const HWND handle = child->HWindow;
    windowlink::destroy(handle);
    EXPECT_FALSE(IsWindow(handle));
    // Calling again with the same handle must do no harm, so callers need not check first.
    windowlink::destroy(handle);   // a dead handle: nothing happens
}

// A response that pumps messages may take the quit message itself. The outer loop must still end,
// but after that response has finished its work.
TEST_F(Layer, AQuitTakenByAPumpEndsTheLoopOnceTheResponseHasReturned) {
    class App : public TApplication {
    public:
        // The last argument, the show command, is 0 here, since this test does not look at what is
        // visible.
        App(Journal& journal) : TApplication("Loop", nullptr, nullptr, "", 0), journal_(journal) {}
        void InitMainWindow() override {
            auto* frame = new Frame(journal_);
            // Message 1 posts quit code 7, then an inner pump empties the queue and meets the
            // quit. The response goes on, notes "pump done" and posts message 2, which the ended
            // loop must not deliver. Other messages return at once.
            frame->onUser = [frame](UINT n) {
                if (n != 1) return;
                PostQuitMessage(7);
                MSG msg;
                while (PeekMessage(&msg)) DispatchMessage(&msg);
                frame->note("pump done");
                PostMessage(frame->HWindow, WM_USER + 2);
            };
            // Posted during setup, so it is handled when Run has started its loop.
            frame->onSetup = [frame] { PostMessage(frame->HWindow, WM_USER + 1); };
            MainWindow = frame;
        }
        Journal& journal_;
    };
    App loop(journal);
    loop.Run();
    // The code has to survive being taken by the inner pump.
    EXPECT_EQ(loop.Status, 7);
    Journal users;
    for (const std::string& line : journal)
        if (line.find(" user ") != std::string::npos || line.find("pump") != std::string::npos)
            users.push_back(line);
    // No "frame user 2" follows: the loop ended before taking the message posted last.
    EXPECT_EQ(users, (Journal{"frame user 1", "frame pump done"}));
}

// Follows a whole run: the main window is made, shown, closes itself and leaves the loop with its
// code.
TEST_F(Layer, RunShowsTheMainWindowAndEndsWithTheQuitCode) {
    class App : public TApplication {
    public:
        App(Journal& journal) : TApplication("Loop", nullptr, nullptr, "", 0), journal_(journal) {}
        void InitMainWindow() override {
            auto* frame = new Frame(journal_);
            // Whether the frame is visible is noted on the first message of the loop, which proves
            // that Run shows it beforehand. Closing then ends the run.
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
    // A value that the run has to overwrite; otherwise a result of 0 could simply be the starting
    // value.
    loop.Status = 99;
    loop.Run();
    EXPECT_EQ(loop.Status, 0);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "frame shown"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "frame deleted"), journal.end());
    EXPECT_EQ(loop.MainWindow, nullptr);
}

TEST_F(Layer, AWindowThatCannotBeMadeIsReportedAndDeleted) {
    // Yes to the box means going on, No means that the program is asked to quit.
    struct Case { int answer; bool quits; };
    for (Case c : {Case{IDYES, false}, Case{IDNO, true}}) {
        // Clears the boxes and the quit request of the round before. It also drops the answers set
        // in SetUp, so they are given again next.
        seams::reset();
        seams::answerBoxes([&](const seams::BoxRecord&) { return c.answer; });
        Frame* frame = makeFrame();
        take();
        seams::failCreations(1);
        // The failed object is deleted by MakeWindow, so no pointer to it may be kept; the
        // expression makes it in place for that reason.
        EXPECT_EQ(app->MakeWindow(new Window(journal, "lost", frame, "Lost")), nullptr);
        EXPECT_EQ(take(), (Journal{"lost deleted"}));
        ASSERT_EQ(seams::boxesShown().size(), 1u);
        const seams::BoxRecord& box = seams::boxesShown()[0];
        // The caption is the application's name, and the text carries the failure's code, -1.
        EXPECT_EQ(box.text, "Error received: error code = -1\nOK to proceed ?");
        EXPECT_EQ(box.caption, "Layer test");
        EXPECT_EQ(box.style, MB_YESNO | MB_ICONQUESTION);
        seams::runPending();
        // Asks just whether a quit was requested, which must be so after No and must not be after
        // Yes.
        EXPECT_EQ(seams::quitRequested().has_value(), c.quits) << c.answer;
        // The next one is made again.
        EXPECT_NE(make<Window>(journal, "next", frame, "Next"), nullptr);
    }
}

// A dialog that cannot start must look to its caller like one that was cancelled, so callers need
// no separate path for the failure.
TEST_F(Layer, ADialogThatCannotBeRunEndsWithCancel) {
    Frame* frame = makeFrame();
    take();
    seams::failCreations(1);
    EXPECT_EQ(app->ExecDialog(new Dialog(journal, "dialog", frame, "TEST_POPUP")), IDCANCEL);
    // The armed failure was used up by the first dialog; this one fails because its template is
    // not in the table.
    EXPECT_EQ(app->ExecDialog(new Dialog(journal, "missing", frame, "NO_SUCH_TEMPLATE")), IDCANCEL);
    EXPECT_EQ(take(), (Journal{"dialog deleted", "missing deleted"}));
    EXPECT_EQ(seams::boxesShown().size(), 2u);
}

// ---------------------------------------------------------------- list boxes

std::vector<std::string> linesOf(TListBox& list) {
    // Reads the list's lines back in the order shown, through the same call a program uses. The
    // buffer holds lines of up to 511 bytes, far longer than those of the tests.
    std::vector<std::string> lines;
    char buffer[512];
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_GE(list.GetString(i, buffer, sizeof buffer), 0);
        lines.emplace_back(buffer);
    }
    return lines;
}

// Lines are compared by their small-letter form first; when that is equal, their real bytes
// decide.
TEST_F(Layer, SortedListsIgnoreLetterCaseAndBreakTiesByTheBytes) {
    struct Case {
        const char* what;
        std::vector<std::string> added;
        std::vector<std::string> shown;
    };
    // The three forms of alpha are equal apart from case, so bytes order them, with capital A (41
    // hex) before small a (61 hex). The signs [ (5B) and _ (5F) come before letters because
    // letters count as small ones. Bytes above 127 follow z, which needs an unsigned comparison.
    const std::vector<Case> cases = {
        {"case ignored, ties by bytes", {"beta", "alpha", "ALPHA", "Alpha", "Beta"},
         {"ALPHA", "Alpha", "alpha", "Beta", "beta"}},
        {"prefix first", {"abc", "ab", "a", "ABC"}, {"a", "ab", "ABC", "abc"}},
        {"punctuation before letters", {"b", "[x]", "_z", "a"}, {"[x]", "_z", "a", "b"}},
        {"high bytes after ASCII, compared unsigned", {"\xe9t\xe9", "zebra", "caf\xc3\xa9", "caf\xe9"},
         {"caf\xc3\xa9", "caf\xe9", "zebra", "\xe9t\xe9"}},
        {"equal lines kept", {"same", "Same", "same"}, {"Same", "same", "same"}},
        {"empty line first", {"x", "", "A"}, {"", "A", "x"}},
    };
    Frame* frame = makeFrame();
    for (const Case& c : cases) {
        auto* window = make<ListWindow>(journal, frame);
        for (const std::string& line : c.added) window->list->AddString(line.c_str());
        EXPECT_EQ(window->list->GetCount(), int(c.shown.size())) << c.what;
        EXPECT_EQ(linesOf(*window->list), c.shown) << c.what;
    }
}

// Compares the list's sorting with a plain, slow rule written out here, over 4000 lines chosen to
// share long beginnings.
TEST_F(Layer, SortedListsAgreeWithAPlainByteByByteOrder) {
    // Lines of every length around the word sizes, mixing capitals, small
    // letters, the signs between them and bytes above 127.
    auto before = [](const std::string& a, const std::string& b) {
        // Folds the 26 ASCII capitals and nothing else, so "[" and accented bytes keep their
        // values.
        auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            unsigned char x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
            if (x != y) return x < y;
        }
        // One line is the beginning of the other apart from case, and the shorter goes first.
        if (a.size() != b.size()) return a.size() < b.size();
        // Reached when the lines are equal apart from case; the first differing byte decides, so
        // "AB" goes before "Ab".
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        return false;
    };
    // Has the signs next to both letter ranges, such as @ and [ or ` and {, where a wrong fold
    // would show.
    const char alphabet[] = "aAbByYzZ@[_`{~ 09\x7f\x80\xc3\xa9\xff";
    unsigned seed = 7;
    // A fixed seed gives the same lines in each run, so a failure can be repeated. The upper bits
    // are taken, as the low bits of such a generator vary little.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<std::string> lines;
    for (int i = 0; i < 4000; ++i) {
        // About half of the lines begin with up to 17 bytes of an earlier one, so that comparisons
        // often have to go past the first bytes.
        std::string line = i > 0 && next() % 2 ? lines[next() % lines.size()].substr(0, next() % 18) : "";
        // Adds up to 19 more characters. The alphabet's closing zero is excluded from the choice,
        // as it would end the line early.
        for (unsigned n = next() % 20; n > 0; --n) line += alphabet[next() % (sizeof alphabet - 1)];
        lines.push_back(line);
    }
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    for (const std::string& line : lines) window->list->AddString(line.c_str());
    std::vector<std::string> expected = lines;
    // Two lines that this rule calls equal have the same bytes, so their order among themselves
    // cannot show.
    std::stable_sort(expected.begin(), expected.end(), before);
    EXPECT_EQ(linesOf(*window->list), expected);
}

TEST_F(Layer, UnsortedListsKeepTheOrderOfAdding) {
    Frame* frame = makeFrame();
    // The style to clear is the third argument, so this list is made without sorting.
    auto* window = make<ListWindow>(journal, frame, LBS_SORT);
    for (const char* line : {"zeta", "Alpha", "", "beta"}) window->list->AddString(line);
    seams::runPending();
    // Added after the waiting work has run, to show that a list already laid out still puts new
    // lines at the end.
    window->list->AddString("aardvark");
    EXPECT_EQ(linesOf(*window->list), (std::vector<std::string>{"zeta", "Alpha", "", "beta", "aardvark"}));
}

TEST_F(Layer, ASelectionStaysOnItsLineWhileLinesArrive) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    TListBox& list = *window->list;
    // The list sorts these to c, m, x, so index 1 below is "m".
    for (const char* line : {"m", "c", "x"}) list.AddString(line);
    EXPECT_EQ(list.GetSelIndex(), LB_ERR);   // nothing picked until someone picks
    EXPECT_EQ(list.SetSelIndex(1), 1);       // "m"
    // The list becomes a, b, c, m, m, x, z. The selected "m" moves from 1 to 3, and the new equal
    // line goes behind it.
    for (const char* line : {"a", "b", "z", "m"}) list.AddString(line);
    char buffer[8];
    // The result is the length of the line, not its index.
    EXPECT_EQ(list.GetSelString(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "m");
    EXPECT_EQ(list.GetSelIndex(), 3);
    // An index of -1 takes the selection away and is no error.
    EXPECT_EQ(list.SetSelIndex(-1), 0);
    std::strcpy(buffer, "kept");
    // With nothing selected the result is negative and the buffer stays untouched, which the text
    // "kept" makes visible.
    EXPECT_LT(list.GetSelString(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "kept");
    // The list has seven lines at this point, so 99 is out of range.
    EXPECT_EQ(list.SetSelIndex(99), LB_ERR);
    list.ClearList();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelIndex(), LB_ERR);
}

TEST_F(Layer, ListLinesKeepTheirBytesAndShowDecoded) {
    struct Case {
        const char* bytes;
        const char* shown;   // UTF-8
    };
    const Case cases[] = {
        {"caf\xc3\xa9", "caf\xc3\xa9"},                           // valid UTF-8 as it is
        {"caf\xe9", "caf\xc3\xa9"},                               // otherwise Windows-1252
        {"\x93quoted\x94 \x80", "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac"},
        {"Keywords\n", "Keywords"},                               // control characters are not drawn
        {"tab\there\r", "tabhere"},
        {"\xc3", "\xc3\x83"},                                     // a cut sequence is not UTF-8
    };
    Frame* frame = makeFrame();
    // Made without sorting so that row i of the list is row i of the table.
    auto* window = make<ListWindow>(journal, frame, LBS_SORT);
    for (const Case& c : cases) window->list->AddString(c.bytes);
    char buffer[64];
    for (int i = 0; i < int(std::size(cases)); ++i) {
        window->list->SetSelIndex(i);
        // The length is that of the stored bytes; decoding and dropping of control characters
        // concern the drawing alone.
        ASSERT_EQ(window->list->GetSelString(buffer, sizeof buffer), int(std::strlen(cases[i].bytes)));
        EXPECT_STREQ(buffer, cases[i].bytes);
        EXPECT_EQ(window->list->GetStringLen(i), int(std::strlen(cases[i].bytes)));
        EXPECT_EQ(seams::shownLine(window->list->HWindow, i), cases[i].shown) << i;
    }
    // A short buffer takes what fits, and never half a character.
    window->list->SetSelIndex(0);
    // Size 5 leaves room for four bytes, but the fourth would be the first half of the two-byte
    // letter, so three are copied.
    EXPECT_EQ(window->list->GetSelString(buffer, 5), 3);
    EXPECT_STREQ(buffer, "caf");
    window->list->SetSelIndex(1);
    // Size 4 leaves room for three bytes, so the single byte E9 at the end does not fit.
    EXPECT_EQ(window->list->GetSelString(buffer, 4), 3);
    EXPECT_STREQ(buffer, "caf");
}

TEST_F(Layer, AHundredThousandLinesFillAndSortQuickly) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    const int n = 100000;
    std::vector<std::string> lines;
    // The seed is fixed, so the same entries and the same amount of sorting come up in each run.
    unsigned seed = 12345;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        lines.push_back("Entry " + std::to_string(seed % 1000003u));
    }
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) window->list->AddString(line.c_str());
    // The time includes the work that adding lines may have put off, not just the calls
    // themselves.
    seams::runPending();   // painted and laid out too
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);   // a copy or re-sort per line would take minutes
    ASSERT_EQ(window->list->GetCount(), n);
    std::sort(lines.begin(), lines.end());   // no letters differ in case here
    char buffer[32];
    // The two ends and the middle are enough to show a wrong order without reading every line
    // back.
    for (int i : {0, 1, n / 2, n - 1}) {
        window->list->GetString(i, buffer, sizeof buffer);
        EXPECT_EQ(buffer, lines[std::size_t(i)]) << i;
    }
}

TEST_F(Layer, ADoubleClickSelectsTheLineAndNotifiesTheParent) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    for (const char* line : {"b", "a", "c"}) window->list->AddString(line);
    seams::doubleClickLine(window->list->HWindow, 1);
    ASSERT_EQ(window->notes.size(), 1u);
    // The parent learns which control it was and what happened; the line itself it has to ask the
    // list for.
    EXPECT_EQ(window->notes[0], (std::pair<WPARAM, WORD>{8009, LBN_DBLCLK}));
    char buffer[4];
    window->list->GetSelString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "b");

    // A disabled list takes no clicks; one without notification tells nobody.
    EnableWindow(window->list->HWindow, false);
    // The count of one checked next is still that of the earlier double click.
    seams::doubleClickLine(window->list->HWindow, 2);
    EXPECT_EQ(window->notes.size(), 1u);
    // Clearing LBS_NOTIFY silences the list towards its parent, yet the click still selects the
    // line.
    auto* quiet = make<ListWindow>(journal, frame, LBS_NOTIFY);
    quiet->list->AddString("a");
    seams::doubleClickLine(quiet->list->HWindow, 0);
    EXPECT_TRUE(quiet->notes.empty());
    EXPECT_EQ(quiet->list->GetSelIndex(), 0);
}

// Follows keys through the list's response to its native handling. The lines are sorted to one,
// three, two.
TEST_F(Layer, KeysReachTheListsResponseBeforeItsOwnHandling) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    TListBox& list = *window->list;
    for (const char* line : {"one", "two", "three"}) list.AddString(line);
    // The list needs the focus for keys to act on it as they would for a user.
    SetFocus(list.HWindow);
    take();

    // The response passes the key on: the list moves its selection.
    seams::pressKey(list.HWindow, VK_DOWN);
    EXPECT_EQ(list.GetSelIndex(), 0);
    seams::pressKey(list.HWindow, VK_DOWN);
    EXPECT_EQ(list.GetSelIndex(), 1);
    seams::pressKey(list.HWindow, VK_RETURN);
    seams::pressKey(list.HWindow, 'T');   // type-ahead
    char buffer[8];
    list.GetSelString(buffer, sizeof buffer);
    // Two lines begin with t, and the check holds for either.
    EXPECT_EQ(buffer[0], 't');
    // The response keeps the key: nothing moves.
    window->list->passKeys = false;
    const int before = list.GetSelIndex();
    seams::pressKey(list.HWindow, VK_UP);
    // The Up key was noted by the response, as the journal below shows, but did not reach the
    // list's own handling.
    EXPECT_EQ(list.GetSelIndex(), before);
    // F1 in the list is the list's; it does not reach the frame.
    window->list->passKeys = true;
    seams::pressKey(list.HWindow, VK_F1);
    // The codes are those of Down (40), Enter (13), T (84), Up (38) and F1 (112). No line of the
    // frame stands among them, so the list's keys do not travel upwards.
    EXPECT_EQ(take(), (Journal{"list key 40", "list key 40", "list key 13", "list key 84", "list key 38",
                               "list key 112"}));
    // At the frame itself it does.
    seams::pressKey(frame->HWindow, VK_F1);
    EXPECT_EQ(take(), (Journal{"frame key 112"}));
    EXPECT_TRUE(frame->commands.empty());   // "\tF1" is only the menu's shortcut text
}

// The extent is how wide the lines are said to be. Both lists store it, but the one made with
// WS_HSCROLL alone shows a bar for it.
TEST_F(Layer, TheHorizontalExtentSetsTheScrollRangeOfListsWithTheBar) {
    Frame* frame = makeFrame();
    auto* scrolling = make<ListWindow>(journal, frame, 0, WS_HSCROLL);
    auto* plain = make<ListWindow>(journal, frame);
    for (ListWindow* w : {scrolling, plain}) {
        w->list->AddString("a line");
        EXPECT_EQ(SendMessage(w->list->HWindow, LB_SETHORIZONTALEXTENT, 1000, 0), 0);
        EXPECT_EQ(SendMessage(w->list->HWindow, LB_GETHORIZONTALEXTENT), 1000);
    }
    seams::runPending();
    RECT client;
    GetClientRect(scrolling->list->HWindow, &client);
    // Scrolling has to cover just the part that does not fit: with a client width of 180, for
    // example, 1000 would leave 820.
    EXPECT_EQ(seams::horizontalScrollRange(scrolling->list->HWindow), 1000 - client.right);
    EXPECT_TRUE(seams::horizontalScrollBarShown(scrolling->list->HWindow));
    EXPECT_FALSE(seams::horizontalScrollBarShown(plain->list->HWindow));
    // An extent narrower than the list needs no scrolling.
    SendMessage(scrolling->list->HWindow, LB_SETHORIZONTALEXTENT, 20, 0);
    // The extent of 20 is smaller than the client width, and the range stops at 0 instead of going
    // negative.
    EXPECT_EQ(seams::horizontalScrollRange(scrolling->list->HWindow), 0);
}

// ---------------------------------------------------------------- fonts and text

LOGFONT request(const char* face, int height, std::uint8_t family = 0, int weight = 0) {
    // Fills the fields on which the choice of a font depends; a family or weight of 0 states no
    // wish.
    LOGFONT font;
    font.lfHeight = height;
    font.lfWidth = 5;
    font.lfWeight = weight;
    font.lfPitchAndFamily = family;
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

TEST_F(Layer, FontRequestsMapToTheNearestFontByTheirIntent) {
    struct Case {
        const char* face;
        std::uint8_t family;
        int weight;
        bool fixedPitch;
        bool bold;
    };
    // The rows go from known names to unknown ones. A name containing Courier gives a fixed pitch
    // even against FF_SWISS, and Bold in the name counts although the weight is 0. For the unknown
    // name FF_MODERN gives the fixed pitch, and weight 700 the bold form.
    const Case cases[] = {
        {"Courier Bold (True Type)", 0, 0, true, true},
        {"Courier Bold (True Type)", FF_SWISS, 0, true, true},   // the name's intent first
        {"Courier", 0, 400, true, false},
        {"Helv", 0, 0, false, false},
        {"No Such Face", FF_MODERN, 0, true, false},
        {"No Such Face", FF_SWISS, 700, false, true},
    };
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    for (const Case& c : cases) {
        LOGFONT r = request(c.face, 14, c.family, c.weight);
        HFONT font = CreateFontIndirect(&r);
        ASSERT_NE(font, 0u);
        // The result is seen through the list, because the handle itself tells nothing about the
        // font chosen.
        SendMessage(window->list->HWindow, WM_SETFONT, font, 1);
        seams::FontView view = seams::fontOf(window->list->HWindow);
        EXPECT_EQ(view.pixelHeight, 14) << c.face;
        EXPECT_EQ(view.fixedPitch, c.fixedPitch) << c.face << " " << int(c.family);
        EXPECT_EQ(view.bold, c.bold) << c.face << " " << c.weight;
    }
}

// Programs delete a font as soon as they have handed it over or replaced it, so the list must not
// depend on the handle's life.
TEST_F(Layer, AFontDeletedWhileAListUsesItStaysWithTheList) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    LOGFONT big = request("Courier", 20);
    HFONT font = CreateFontIndirect(&big);
    SendMessage(window->list->HWindow, WM_SETFONT, font, 0);
    // This deletion succeeds although the list is using the font; the second one below fails, as
    // the handle is then dead.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(seams::fontHandleValid(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(seams::fontOf(window->list->HWindow).pixelHeight, 20);
    // A dead handle changes nothing.
    SendMessage(window->list->HWindow, WM_SETFONT, font, 0);
    EXPECT_EQ(seams::fontOf(window->list->HWindow).pixelHeight, 20);
}

// Programs measure texts to set a list's horizontal extent, so the context has to start with the
// font in which the list draws.
TEST_F(Layer, AWindowsDisplayContextMeasuresWithTheWindowsOwnFont) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    LOGFONT small = request("Courier", 10), big = request("Courier", 24);
    HFONT smallFont = CreateFontIndirect(&small), bigFont = CreateFontIndirect(&big);
    SendMessage(window->list->HWindow, WM_SETFONT, bigFont, 0);

    HDC dc = GetDC(window->list->HWindow);
    ASSERT_NE(dc, 0u);
    TEXTMETRIC bigMetrics;
    ASSERT_TRUE(GetTextMetrics(dc, &bigMetrics));
    const DWORD wide = GetTextExtent(dc, "abcdef", 6);
    // The extent holds the height in its high word and the width in its low word.
    EXPECT_EQ(HIWORD(wide), bigMetrics.tmHeight);
    EXPECT_EQ(GetTextExtent(dc, "abcdef\n", 7), wide);   // a line end takes no room
    EXPECT_EQ(GetTextExtent(dc, "abcdefgh", 6), wide);   // the count is what counts
    EXPECT_GT(LOWORD(GetTextExtent(dc, "abcdefabcdef", -1)), LOWORD(wide));

    // The font that comes back is the one set on the list, which shows that it was selected from
    // the start. From here on the context measures with the small font.
    EXPECT_EQ(SelectObject(dc, smallFont), bigFont);
    TEXTMETRIC smallMetrics;
    GetTextMetrics(dc, &smallMetrics);
    EXPECT_LT(smallMetrics.tmHeight, bigMetrics.tmHeight);
    EXPECT_LT(LOWORD(GetTextExtent(dc, "abcdef", 6)), LOWORD(wide));
    EXPECT_GT(smallMetrics.tmAveCharWidth, 0);
    EXPECT_EQ(ReleaseDC(window->list->HWindow, dc), 1);
    // Released contexts must not go on answering, or a program could use one by mistake unnoticed.
    EXPECT_FALSE(GetTextMetrics(dc, &smallMetrics));
}

// Stored bytes and shown text are two things: the program gets back exactly what it set, while the
// screen shows it decoded.
TEST_F(Layer, TextsKeepTheirBytesAndShowDecodedWithoutControlCharacters) {
    struct Case {
        const char* bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"Plain", "Plain"},
        {"R\xc3\xa9sum\xc3\xa9", "R\xc3\xa9sum\xc3\xa9"},
        {"R\xe9sum\xe9", "R\xc3\xa9sum\xc3\xa9"},
        {"Title\r\n", "Title"},
        {"", ""},
    };
    Frame* frame = makeFrame();
    Window* window = make<Window>(journal, "w", frame, "");
    char buffer[64];
    for (const Case& c : cases) {
        window->SetCaption(c.bytes);
        // Counts bytes, so the UTF-8 form of the second row is two longer than the single-byte
        // form of the third, though both show the same word.
        EXPECT_EQ(GetWindowText(window->HWindow, buffer, sizeof buffer), int(std::strlen(c.bytes)));
        EXPECT_STREQ(buffer, c.bytes);
        EXPECT_EQ(seams::shownText(window->HWindow), c.shown);
        EXPECT_EQ(window->Attr.Title, c.bytes);
    }
    // One byte is taken by the closing zero, which leaves no room for text, so the result is 0.
    EXPECT_EQ(GetWindowText(window->HWindow, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
}

// ---------------------------------------------------------------- dialogs

class Input : public Reporting<TInputDialog> {
public:
    // Records what happens to an input dialog in the journal. The buffer stays the caller's and is
    // written when OK ends the dialog.
    Input(Journal& journal, TWindowsObject* parent, char* buffer, int size)
        : Reporting<TInputDialog>(journal, "input", parent, "Caption", "Prompt", buffer, size) {}
};

TEST_F(Layer, TheInputDialogShowsItsTextsAndOkCopiesTheFieldCutToTheBuffer) {
    struct Case {
        const char* typed;    // nullptr: the field as set up
        int answer;
        int bufferSize;
        const char* result;
    };
    // Each buffer size includes the closing zero. Size 6 cuts "old value" to "old v" even when
    // nothing was typed, and cuts three two-byte letters to two, since the fifth byte would be
    // half of the third letter.
    const Case cases[] = {
        {nullptr, IDOK, 32, "old value"},
        {"/new/folder", IDOK, 32, "/new/folder"},
        {"abcdefgh", IDOK, 6, "abcde"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", IDOK, 6, "\xc3\xa9\xc3\xa9"},   // no half character
        {"/changed", IDCANCEL, 32, "old value"},
        {nullptr, IDOK, 6, "old v"},
    };
    Frame* frame = makeFrame();
    for (const Case& c : cases) {
        char buffer[64] = "old value";
        std::string caption, prompt, field;
        // Called while the dialog is open. It copies the shown texts out, because the window is
        // gone when ExecDialog returns, and its result takes the place of a pressed button.
        seams::answerDialogs([&](TWindowsObject& dialog) {
            char text[64];
            GetWindowText(dialog.HWindow, text, sizeof text);
            caption = text;
            GetDlgItemText(dialog.HWindow, 4091, text, sizeof text);
            prompt = text;
            GetDlgItemText(dialog.HWindow, 4090, text, sizeof text);
            field = text;
            // A null entry leaves the field alone, which tests OK without typing.
            if (c.typed) SetDlgItemText(dialog.HWindow, 4090, c.typed);
            return c.answer;
        });
        take();
        EXPECT_EQ(app->ExecDialog(new Input(journal, frame, buffer, c.bufferSize)), c.answer);
        EXPECT_STREQ(buffer, c.result) << (c.typed ? c.typed : "(as set up)");
        EXPECT_EQ(caption, "Caption");
        EXPECT_EQ(prompt, "Prompt");
        EXPECT_EQ(field, "old value");   // the field holds the whole text; OK cuts it
        Journal seen = take();
        // Just the ends of the sequence are fixed here; the destruction is searched for between
        // them.
        EXPECT_EQ(seen.front(), "input setup");
        EXPECT_EQ(seen.back(), "input deleted");
        EXPECT_NE(std::find(seen.begin(), seen.end(), "input destroy"), seen.end());
    }
}

TEST_F(Layer, TypingIntoTheInputFieldStopsAtTheBuffersLimit) {
    Frame* frame = makeFrame();
    // The empty start tests the limit on typing. The longer start tests that an existing text over
    // the limit is neither cut nor extended by typing.
    for (const char* start : {"", "abcdef"}) {
        char buffer[16];
        std::strcpy(buffer, start);
        std::string typed;
        seams::answerDialogs([&](TWindowsObject& dialog) {
            const HWND field = GetDlgItem(dialog.HWindow, 4090);
            // The key code is that of the letter key; without Shift it types a small x.
            for (int i = 0; i < 5; ++i) seams::pressKey(field, 'X');
            char text[16];
            GetWindowText(field, text, sizeof text);
            typed = text;
            return IDCANCEL;
        });
        // The dialog is told 4 bytes although the array has 16, so the field should take three
        // characters.
        app->ExecDialog(new Input(journal, frame, buffer, 4));
        // Three characters fit a buffer of four; a longer text set up stays whole.
        EXPECT_EQ(typed, *start ? "abcdef" : "xxx") << start;
    }
}

TEST_F(Layer, AModelessDialogEndsByItsButtonsKeysOrCloseAndIsDeleted) {
    struct Case {
        const char* how;
        std::function<void(HWND)> end;
    };
    // Some of the ways end the dialog directly, and one posts a message first, so the loop below
    // runs the queue before it looks at the result.
    const Case cases[] = {
        {"OK button", [](HWND d) { seams::clickButton(d, IDOK); }},
        {"Cancel button", [](HWND d) { seams::clickButton(d, IDCANCEL); }},
        {"Enter", [](HWND d) { seams::pressKey(d, VK_RETURN); }},
        {"Escape", [](HWND d) { seams::pressKey(d, VK_ESCAPE); }},
        {"posted close", [](HWND d) { PostMessage(d, WM_CLOSE); }},
        {"title-bar close", [](HWND d) { seams::closeByUser(d); }},
    };
    Frame* frame = makeFrame();
    for (const Case& c : cases) {
        Dialog* dialog = make<Dialog>(journal, "dialog", frame, "TEST_POPUP");
        ASSERT_NE(dialog, nullptr);
        const HWND handle = dialog->HWindow;
        EXPECT_TRUE(IsWindowVisible(handle));   // its template says visible
        // The picture button has no response: clicking it changes nothing.
        seams::clickButton(handle, 100);
        seams::runPending();
        ASSERT_TRUE(IsWindow(handle)) << c.how;
        // Drops the lines of the dialog's setup and of the click that does nothing.
        take();
        c.end(handle);
        seams::runPending();
        EXPECT_FALSE(IsWindow(handle)) << c.how;
        Journal seen = take();
        // The deletion has to be the last thing heard of the dialog, however it was ended.
        EXPECT_EQ(seen.back(), "dialog deleted") << c.how;
    }
}

TEST_F(Layer, DialogItemsTakeTheirTextsAndReturnTheBytesOrWhatWasTyped) {
    Frame* frame = makeFrame();
    Dialog* dialog = make<Dialog>(journal, "dialog", frame, "TEST_POPUP");
    const HWND d = dialog->HWindow;
    char buffer[64];
    // Nine bytes: "Two", a line feed and "lines".
    EXPECT_EQ(GetDlgItemText(d, 300, buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "Two\nlines");
    EXPECT_EQ(seams::shownText(GetDlgItem(d, 300)), "Two\nlines");   // a static breaks lines
    // The field shows the single byte E9 as an accented letter and leaves out the line feed, but
    // gives back the five bytes it was set to.
    EXPECT_TRUE(SetDlgItemText(d, 301, "caf\xe9\n"));
    EXPECT_EQ(seams::shownText(GetDlgItem(d, 301)), "caf\xc3\xa9");
    GetDlgItemText(d, 301, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "caf\xe9\n");
    // An id that is not in the dialog gives handle 0, a failed setting and an empty text, so a
    // program can ask for optional items.
    EXPECT_EQ(GetDlgItem(d, 999), 0u);
    EXPECT_FALSE(SetDlgItemText(d, 999, "x"));
    EXPECT_EQ(GetDlgItemText(d, 999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // The caption of the template, then the program's own.
    GetWindowText(d, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "A popup");
    dialog->SetCaption("Other");
    EXPECT_EQ(seams::shownText(d), "Other");
}

TEST_F(Layer, DialogUnitsFollowTheTemplatesFontAndSizeTheDialog) {
    Frame* frame = makeFrame();
    Dialog* dialog = make<Dialog>(journal, "dialog", frame, "TEST_POPUP");
    // By the rule for dialog units, 4 across and 8 down are one average character of the dialog's
    // font, so these are the two base sizes.
    const RECT units = DialogUnitsToPixels(kPopup, 0, 0, 4, 8);
    const int baseX = units.right, baseY = units.bottom;
    EXPECT_GE(baseX, 4);
    EXPECT_GE(baseY, 10);
    RECT client;
    GetClientRect(dialog->HWindow, &client);
    // The template's size is that of the client area, and the dialog's frame is added around it.
    EXPECT_EQ(client.right, DialogUnitsToPixels(kPopup, 0, 0, 160, 80).right);
    EXPECT_EQ(client.bottom, DialogUnitsToPixels(kPopup, 0, 0, 160, 80).bottom);
    // A larger font makes larger units.
    DialogTemplate larger = kPopup;
    // Done on a copy, so kPopup keeps its 8 points for the other tests.
    larger.pointSize = 16;
    EXPECT_GT(DialogUnitsToPixels(larger, 0, 0, 4, 8).right, baseX);
    // Controls stand where their units put them.
    RECT dialogRect, okRect;
    GetWindowRect(GetDlgItem(dialog->HWindow, IDOK), &okRect);
    GetWindowRect(dialog->HWindow, &dialogRect);
    const RECT ok = DialogUnitsToPixels(kPopup, 4, 50, 32, 20);
    // Compared as width and height, because one rectangle is in screen coordinates and the other
    // starts from the dialog's corner.
    EXPECT_EQ(okRect.right - okRect.left, ok.right - ok.left);
    EXPECT_EQ(okRect.bottom - okRect.top, ok.bottom - ok.top);
}

TEST_F(Layer, AChildStyleDialogIsAPanelInItsParentsClientArea) {
    Frame* frame = makeFrame();
    Window* window = make<Window>(journal, "window", frame, "Window");
    // The same class as the pop-up dialogs; the WS_CHILD style in the template alone makes it a
    // panel of its parent.
    Dialog* panel = make<Dialog>(journal, "panel", window, "TEST_PANEL");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsWindowVisible(panel->HWindow));
    // The position is relative to the parent's client area, and -1 hides the panel's border at its
    // edges. The size is the outer one.
    ASSERT_TRUE(MoveWindow(panel->HWindow, -1, -1, 300, 105, true));
    RECT panelRect, windowRect;
    GetWindowRect(panel->HWindow, &panelRect);
    GetWindowRect(window->HWindow, &windowRect);
    EXPECT_EQ(panelRect.right - panelRect.left, 300);
    EXPECT_GT(panelRect.left, windowRect.left);   // inside the child's frame
    // Read-only edits keep their texts; a multi-line one breaks at CR LF only.
    SetDlgItemText(panel->HWindow, 401, "one\r\ntwo\n");
    // The CR LF becomes one line break; the LF standing alone at the end is a control character
    // and is not drawn.
    EXPECT_EQ(seams::shownText(GetDlgItem(panel->HWindow, 401)), "one\ntwo");
    // It goes with its parent.
    const HWND panelHandle = panel->HWindow;
    take();
    DestroyWindow(window->HWindow);
    EXPECT_FALSE(IsWindow(panelHandle));
    // The panel's window goes before its parent's, and both objects are deleted after that, in the
    // same order.
    EXPECT_EQ(take(), (Journal{"panel destroy", "window destroy", "panel deleted", "window deleted"}));
}

TEST_F(Layer, MessageBoxesAreRecordedWithTheirCaptionAsShown) {
    struct Case {
        const char* caption;
        UINT style;
        const char* shown;
        int answer;
    };
    // Rows without a usable caption, null or empty, are shown as "Error". The other rows vary
    // style and answer to show that both pass through unchanged.
    const Case cases[] = {
        {nullptr, MB_OK | MB_ICONEXCLAMATION, "Error", IDOK},
        {"", MB_OK | MB_ICONSTOP, "Error", IDOK},
        {"Open catalog file", MB_OK | MB_ICONSTOP, "Open catalog file", IDOK},
        {"Timer", MB_RETRYCANCEL, "Timer", IDRETRY},
        {"Question", MB_YESNO | MB_ICONQUESTION, "Question", IDNO},
    };
    Frame* frame = makeFrame();
    for (const Case& c : cases) {
        seams::clearBoxesShown();
        // Read by the fixture's callback when the box appears, so setting it here is enough.
        boxAnswer = [&](const seams::BoxRecord&) { return c.answer; };
        EXPECT_EQ(BWCCMessageBox(frame->HWindow, "Text", c.caption, c.style), c.answer);
        ASSERT_EQ(seams::boxesShown().size(), 1u);
        const seams::BoxRecord& box = seams::boxesShown()[0];
        EXPECT_EQ(box.owner, frame->HWindow);
        EXPECT_EQ(box.text, "Text");
        EXPECT_EQ(box.caption, c.shown);
        EXPECT_EQ(box.style, c.style);
    }
    // The support library's alerts come to the same boxes.
    seams::clearBoxesShown();
    alert::show("Error: nope", "FileOf<T>", alert::kIconStop);
    ASSERT_EQ(seams::boxesShown().size(), 1u);
    EXPECT_EQ(seams::boxesShown()[0].caption, "FileOf<T>");
    // The alert knows no window, so its box has no owner.
    EXPECT_EQ(seams::boxesShown()[0].owner, 0u);
}

// ---------------------------------------------------------------- timers and time

TEST_F(Layer, TimersTickAsWindowMessagesUntilKilledOrTheirWindowGoes) {
    // Follows timers from a refused start over ticks and killing to the end of their window.
    Frame* frame = makeFrame();
    Window* window = make<Window>(journal, "w", frame, "W");
    seams::refuseTimers(1);
    EXPECT_EQ(SetTimer(window->HWindow, 0, 5), 0u);
    // Timer id 0 is allowed, so success has to be told by a result other than 0 and not by the id.
    EXPECT_NE(SetTimer(window->HWindow, 0, 5), 0u);
    EXPECT_EQ(SetTimer(0xFFFFFF, 3, 5), 0u);   // no such window
    take();
    // Six periods of 5 milliseconds pass, which gives at least one tick. How many arrive depends
    // on the machine, so the check looks at the lines and not at their number.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    seams::runPending();
    Journal seen = take();
    ASSERT_FALSE(seen.empty());
    for (const std::string& line : seen) EXPECT_EQ(line, "w timer 0");

    EXPECT_TRUE(KillTimer(window->HWindow, 0));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(window->HWindow, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seams::runPending();
    EXPECT_TRUE(take().empty());

    SetTimer(window->HWindow, 4, 5);
    DestroyWindow(window->HWindow);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seams::runPending();
    // No "w timer 4" appears: the timer went with its window, although its time has passed.
    EXPECT_EQ(take(), (Journal{"w destroy", "w deleted"}));
}

// Time comes from a counter that wraps at 32 bits, so before and after have to be judged by the
// difference and not by the plain values.
TEST_F(Layer, TheTestClockMovesOnlyForwardToEachDeadline) {
    std::vector<DWORD> waits;
    // Starts 0x100 ticks before the wrap. The callback hears of each wait and its deadline.
    seams::useTestClock(0xFFFFFF00u, [&](DWORD deadline) { waits.push_back(deadline); });
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    // The difference 0x100 minus 0xFFFFFF00 is 0x200 in 32 bits, so the deadline is 512 ticks
    // ahead although its value is smaller.
    WaitUntilTick(0x00000100u);   // past the wrap: still ahead
    EXPECT_EQ(GetTickCount(), 0x100u);
    // The difference is 0xFFFFFEF0, which as a signed number is -272: the deadline has passed and
    // the clock must not go back.
    WaitUntilTick(0xFFFFFFF0u);   // behind: the clock stays
    EXPECT_EQ(GetTickCount(), 0x100u);
    seams::advanceTestClock(50);
    // 0x100 is 256, and 50 more make 306, which is 0x132.
    EXPECT_EQ(GetTickCount(), 0x132u);
    // A wait for a deadline already passed is still reported; moving the clock by hand is not.
    EXPECT_EQ(waits, (std::vector<DWORD>{0x100u, 0xFFFFFFF0u}));
}

TEST_F(Layer, ARealWaitSleepsToItsDeadlineHandlingNothing) {
    Frame* frame = makeFrame();
    take();
    // Left waiting on purpose: if the wait handled messages, this one would show in the journal
    // too early.
    PostMessage(frame->HWindow, WM_USER + 1);
    const DWORD start = GetTickCount();
    const auto before = std::chrono::steady_clock::now();
    WaitUntilTick(start + 40);
    // One millisecond less than asked for, as the tick read at the start may already be partly
    // over.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(39));
    EXPECT_GE(GetTickCount() - start, 40u);
    EXPECT_TRUE(take().empty());
    // The message was kept during the wait and is delivered as soon as the queue runs.
    seams::runPending();
    EXPECT_EQ(take(), (Journal{"frame user 1"}));
}

// ---------------------------------------------------------------- geometry and show states

TEST_F(Layer, MovedWindowsReportTheRectanglesTheyWereGiven) {
    // A fixed screen makes the expected numbers exact: four fifths of 800 by 600 are 640 by 480.
    seams::setScreenSize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    Frame* frame = makeFrame(false);
    RECT r;
    // The frame starts at four fifths of the screen, within it.
    GetWindowRect(frame->HWindow, &r);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    // The same move is checked before and after the frame is first shown, because a saved position
    // is often set while the window is still hidden.
    for (bool shown : {false, true}) {
        if (shown) ShowWindow(frame->HWindow, SW_SHOWNORMAL);
        ASSERT_TRUE(MoveWindow(frame->HWindow, 72, 61, 500, 400, false));
        GetWindowRect(frame->HWindow, &r);
        EXPECT_EQ(r.left, 72) << shown;
        EXPECT_EQ(r.top, 61) << shown;
        EXPECT_EQ(r.right - r.left, 500) << shown;
        EXPECT_EQ(r.bottom - r.top, 400) << shown;
    }
    seams::runPending();
    auto* window = make<ListWindow>(journal, frame);
    take();
    // For a child the position counts from the frame's client area, while the size is the outer
    // one, with frame and title.
    ASSERT_TRUE(MoveWindow(window->HWindow, 10, 20, 300, 200, true));
    seams::runPending();
    GetWindowRect(window->HWindow, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    RECT client;
    GetClientRect(window->HWindow, &client);
    EXPECT_EQ(client.left, 0);
    EXPECT_LT(client.right, 300);   // the child's frame and title are outside its client area
    // The size message must carry the client size after the move, not the 300 by 200 that was
    // asked for.
    const std::string size = "window size restored " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
    EXPECT_NE(std::find(journal.begin(), journal.end(), size), journal.end());
    // A control moves within its parent's client area; sizes never go negative.
    MoveWindow(window->list->HWindow, 10, 10, client.right - 20, client.bottom - 10, true);
    RECT list;
    GetWindowRect(window->list->HWindow, &list);
    RECT windowRect;
    GetWindowRect(window->HWindow, &windowRect);
    // Offsets and margins leave the list 20 narrower and 10 lower than the client area, as a
    // program's own layout does.
    EXPECT_EQ(list.right - list.left, client.right - 20);
    EXPECT_EQ(list.bottom - list.top, client.bottom - 10);
    MoveWindow(window->list->HWindow, 10, 10, -20, -10, true);
    GetWindowRect(window->list->HWindow, &list);
    // A width of -20 becomes 0. Layout code subtracts margins and can come below zero in a small
    // window.
    EXPECT_EQ(list.right - list.left, 0);
}

TEST_F(Layer, ShowStatesOfAChildComeAsSizeMessages) {
    Frame* frame = makeFrame();
    Window* window = make<Window>(journal, "w", frame, "W");
    const HWND h = window->HWindow;
    struct Case {
        int show;
        bool iconic, visible;
        const char* size;   // the size message's kind, or nullptr for none
    };
    // The rows build on each other: each change starts from the state that the row before has
    // left. A minimized window still counts as visible, and hiding or showing again sends no size
    // message.
    const Case cases[] = {
        {SW_MINIMIZE, true, true, "minimized"},
        {SW_RESTORE, false, true, "restored"},
        {SW_SHOWMAXIMIZED, false, true, "maximized"},
        {SW_SHOWNORMAL, false, true, "restored"},
        {SW_HIDE, false, false, nullptr},
        {SW_SHOW, false, true, nullptr},
        {SW_SHOWMINIMIZED, true, true, "minimized"},
        {SW_RESTORE, false, true, "restored"},
    };
    for (const Case& c : cases) {
        take();
        ShowWindow(h, c.show);
        seams::runPending();
        EXPECT_EQ(IsIconic(h), c.iconic) << c.show;
        EXPECT_EQ(IsWindowVisible(h), c.visible) << c.show;
        Journal sizes;
        // In "w size minimized 0x0" the first seven characters are "w size ", so the kind runs
        // from there to the next space.
        for (const std::string& line : take())
            if (line.rfind("w size ", 0) == 0) sizes.push_back(line.substr(7, line.find(' ', 7) - 7));
        if (c.size) EXPECT_EQ(sizes, (Journal{c.size})) << c.show;
        else EXPECT_TRUE(sizes.empty()) << c.show;
    }
    RECT client;
    ShowWindow(h, SW_MINIMIZE);
    GetClientRect(h, &client);
    // A minimized window has no client area, so layout code that asks for it gets 0.
    EXPECT_EQ(client.right, 0);
}

TEST_F(Layer, ActivationOfChildrenComesAsActivateMessages) {
    Frame* frame = makeFrame();
    Window* one = make<Window>(journal, "one", frame, "One");
    // Taken and emptied before the second child is made, so that the lines read next belong to
    // that change.
    Journal seen = take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "one active"), seen.end());
    Window* two = make<Window>(journal, "two", frame, "Two");
    seen = take();
    Journal activations;
    for (const std::string& line : seen)
        if (line.find("active") != std::string::npos) activations.push_back(line);
    // The search text also matches "inactive". The order is part of the rule: the old window is
    // told before the new one.
    EXPECT_EQ(activations, (Journal{"one inactive", "two active"}));

    // Giving a child the focus also makes it the active one, so the same pair of messages comes
    // the other way round.
    SetFocus(one->HWindow);
    seams::runPending();
    activations.clear();
    for (const std::string& line : take())
        if (line.find("active") != std::string::npos) activations.push_back(line);
    EXPECT_EQ(activations, (Journal{"two inactive", "one active"}));
    EXPECT_EQ(GetFocus(), one->HWindow);
    (void)two;
}

TEST_F(Layer, ADisabledFrameTakesNoInputButTheDialogsItOwnsDo) {
    Frame* frame = makeFrame();
    auto* window = make<ListWindow>(journal, frame);
    window->list->AddString("line");
    // Owned by the frame but not inside it, which is why it must keep taking input while the frame
    // is disabled.
    Dialog* splash = make<Dialog>(journal, "splash", frame, "TEST_POPUP");
    const HWND splashHandle = splash->HWindow;
    take();

    // The result tells whether the window was disabled before: false here, and true when it is
    // enabled again below.
    EXPECT_FALSE(EnableWindow(frame->HWindow, false));
    EXPECT_FALSE(IsWindowEnabled(frame->HWindow));
    // Input to the child is refused because of its disabled frame, while its own flag still says
    // enabled.
    EXPECT_TRUE(IsWindowEnabled(window->HWindow));   // its own state is unchanged
    seams::pressKey(window->list->HWindow, VK_DOWN);
    seams::doubleClickLine(window->list->HWindow, 0);
    seams::closeByUser(window->HWindow);
    seams::closeByUser(frame->HWindow);
    // The menu belongs to the disabled frame, so even an item with a response cannot be chosen.
    EXPECT_FALSE(seams::chooseMenuItem(frame->HWindow, 101));
    seams::runPending();
    Journal input;   // size messages still come, as the window is laid out
    for (const std::string& line : take())
        if (line.find(" size ") == std::string::npos) input.push_back(line);
    EXPECT_TRUE(input.empty()) << ::testing::PrintToString(input);
    EXPECT_EQ(window->list->GetSelIndex(), LB_ERR);
    EXPECT_TRUE(window->notes.empty());

    seams::pressKey(splashHandle, VK_ESCAPE);
    seams::runPending();
    EXPECT_FALSE(IsWindow(splashHandle));
    EXPECT_TRUE(EnableWindow(frame->HWindow, true));
    const HWND windowHandle = window->HWindow;
    // With the frame enabled again the same close works, so the refusal before was due to the
    // frame alone.
    seams::closeByUser(windowHandle);
    EXPECT_FALSE(IsWindow(windowHandle));
}

// ---------------------------------------------------------------- the frame's menu

TEST_F(Layer, TheMenuBarIsMadeFromItsTemplate) {
    Frame* frame = makeFrame();
    EXPECT_NE(frame->ClientWnd(), 0u);
    // The children live in a client window of their own, separate from the frame.
    EXPECT_NE(frame->ClientWnd(), frame->HWindow);
    seams::MenuBarView bar = seams::menuBar(frame->HWindow);
    ASSERT_EQ(bar.left.size(), 2u);
    EXPECT_EQ(bar.left[0].label, "&File");
    // The separator counts as an item, which puts "E&xit" at index 2.
    ASSERT_EQ(bar.left[0].items.size(), 3u);
    EXPECT_EQ(bar.left[0].items[0].label, "&Open");
    EXPECT_EQ(bar.left[0].items[0].id, 101);
    EXPECT_TRUE(bar.left[0].items[1].separator);
    EXPECT_EQ(bar.left[0].items[2].label, "E&xit");
    EXPECT_EQ(bar.left[1].label, "&Window");
    // The help pop-up stands at the right end; its shortcut text is only text.
    ASSERT_EQ(bar.right.size(), 1u);
    EXPECT_EQ(bar.right[0].label, "&Help");
    ASSERT_EQ(bar.right[0].items.size(), 2u);
    // The text "&Index\tF1" is split at the tab into label and shortcut.
    EXPECT_EQ(bar.right[0].items[0].label, "&Index");
    EXPECT_EQ(bar.right[0].items[0].shortcut, "F1");

    // A maximised child leaves the menu bar as it is.
    Window* child = make<Window>(journal, "child", frame, "Child");
    ShowWindow(child->HWindow, SW_SHOWMAXIMIZED);
    seams::runPending();
    bar = seams::menuBar(frame->HWindow);
    // Guards against a maximised child putting controls of its own into the bar or pushing the
    // help pop-up aside.
    ASSERT_EQ(bar.right.size(), 1u);
    EXPECT_EQ(bar.right[0].label, "&Help");
    EXPECT_EQ(bar.left.size(), 2u);

    EXPECT_TRUE(seams::chooseMenuItem(frame->HWindow, 101));
    EXPECT_TRUE(seams::chooseMenuItem(frame->HWindow, 901));
    EXPECT_TRUE(seams::chooseMenuItem(frame->HWindow, 902));   // no response: nothing happens
    // False means that the menu has no such item. Item 902 above exists, so choosing it succeeds
    // although the frame has no response for it.
    EXPECT_FALSE(seams::chooseMenuItem(frame->HWindow, 555));
    EXPECT_EQ(frame->commands, (std::vector<int>{101, 901}));
}

TEST_F(Layer, TheWindowPopUpListsTheChildrenAndBringsOneBack) {
    Frame* frame = makeFrame();
    Window* one = make<Window>(journal, "one", frame, "Catalogs & more");
    Window* two = make<Window>(journal, "two", frame, "R\xe9sum\xe9");
    Window* hidden = make<Window>(journal, "three", frame, "Hidden");
    // The hidden child must not be listed, whereas the minimized one must, so that the user can
    // bring it back.
    ShowWindow(hidden->HWindow, SW_HIDE);
    ShowWindow(one->HWindow, SW_MINIMIZE);
    ShowWindow(two->HWindow, SW_RESTORE);   // brought to the front
    seams::runPending();

    seams::MenuBarView bar = seams::menuBar(frame->HWindow);
    const auto& items = bar.left[1].items;
    ASSERT_EQ(items.size(), 6u);   // its own three, a separator, the two shown children
    EXPECT_TRUE(items[3].separator);
    // An ampersand in a title is doubled, or the menu would take it for the mark of a shortcut
    // letter. The numbers count the listed children.
    EXPECT_EQ(items[4].label, "&1 Catalogs && more");
    EXPECT_EQ(items[4].child, one->HWindow);
    EXPECT_FALSE(items[4].checked);
    // Titles go through the same decoding here as in the title bar.
    EXPECT_EQ(items[5].label, "&2 R\xc3\xa9sum\xc3\xa9");
    EXPECT_TRUE(items[5].checked);
    // Opening it again lists the children afresh, not twice.
    EXPECT_EQ(seams::menuBar(frame->HWindow).left[1].items.size(), 6u);

    EXPECT_TRUE(seams::chooseChildWindow(frame->HWindow, one->HWindow));
    seams::runPending();
    // Choosing a minimized child restores it as well as making it active, and the check mark moves
    // to it.
    EXPECT_FALSE(IsIconic(one->HWindow));
    EXPECT_TRUE(seams::menuBar(frame->HWindow).left[1].items[4].checked);
}

TEST_F(Layer, AChildActiveWhenDisabledIsActiveAgainWhenEnabled) {
    Frame* frame = makeFrame();
    Window* one = make<Window>(journal, "one", frame, "One");
    Window* two = make<Window>(journal, "two", frame, "Two");
    seams::runPending();
    ASSERT_EQ(GetFocus(), two->HWindow);
    // A window busy with a long task disables itself and enables itself again.
    EnableWindow(two->HWindow, false);
    seams::runPending();
    EnableWindow(two->HWindow, true);
    seams::runPending();
    EXPECT_EQ(GetFocus(), two->HWindow);
    (void)one;
}

TEST_F(Layer, TheFrameTilesCascadesAndArrangesItsChildren) {
    Frame* frame = makeFrame();
    std::vector<Window*> children;
    // Title and journal name are the same letter, and the order of making is the order expected in
    // the layouts below.
    for (const char* name : {"a", "b", "c"}) children.push_back(make<Window>(journal, name, frame, name));
    auto rectOf = [](Window* w) {
        RECT r;
        GetWindowRect(w->HWindow, &r);
        return r;
    };
    auto overlap = [](const RECT& p, const RECT& q) {
        // Strict comparisons: windows that merely share an edge do not overlap, which is what
        // tiling produces.
        return p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
    };
    seams::chooseMenuItem(frame->HWindow, CM_TILECHILDREN);
    seams::runPending();
    // Compares each pair once; three children give three pairs.
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t j = i + 1; j < children.size(); ++j)
            EXPECT_FALSE(overlap(rectOf(children[i]), rectOf(children[j]))) << i << " " << j;

    seams::chooseMenuItem(frame->HWindow, CM_CASCADECHILDREN);
    seams::runPending();
    EXPECT_TRUE(overlap(rectOf(children[0]), rectOf(children[1])));
    RECT frameClient;
    GetClientRect(frame->ClientWnd(), &frameClient);
    for (Window* child : children) {
        // Stacked, not shrunk to their title bars: each keeps most of the client area.
        RECT inner;
        GetClientRect(child->HWindow, &inner);
        EXPECT_GE(inner.bottom, frameClient.bottom / 2) << child->HWindow;
        EXPECT_GE(inner.right, frameClient.right / 2) << child->HWindow;
    }
    // Later children lie further down and to the right, so the title bars stay reachable.
    EXPECT_LT(rectOf(children[0]).top, rectOf(children[1]).top);
    EXPECT_LT(rectOf(children[1]).left, rectOf(children[2]).left);

    // The first and the third are minimized and the second is left open, so the icons have to
    // close the gap between them.
    ShowWindow(children[0]->HWindow, SW_MINIMIZE);
    ShowWindow(children[2]->HWindow, SW_MINIMIZE);
    seams::chooseMenuItem(frame->HWindow, CM_ARRANGEICONS);
    seams::runPending();
    RECT client, area;
    GetClientRect(frame->ClientWnd(), &client);
    GetWindowRect(frame->ClientWnd(), &area);
    const RECT a = rectOf(children[0]), c = rectOf(children[2]);
    EXPECT_EQ(a.bottom, c.bottom);
    EXPECT_LE(a.right, c.left);   // side by side, in the order they were made
    // The icons stand at the bottom of the client area; two pixels of difference are allowed.
    EXPECT_GE(a.bottom, area.top + client.bottom - 2);
}

// ---------------------------------------------------------------- help

class HelpTest : public Layer {
protected:
    void SetUp() override {
        // The base resets the seams, which would undo the help folder if it were set earlier.
        Layer::SetUp();
        // An array and not a pointer to a literal, because mkdtemp writes the real name over the
        // six X.
        char pattern[] = "/tmp/layer-help-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        seams::setHelpFolders({folder.string()});
    }
    void TearDown() override {
        // The application and its viewer end before the folder with their page is removed.
        Layer::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(HelpTest, TheViewerOpensTheHelpFileFoundInAnyLetterCase) {
    // The stream is a temporary that closes at the end of the statement, so the page is complete
    // on disk when the viewer opens it.
    std::ofstream(folder / "morlevix.hlp")
        << "<html><head><title>Viewer help</title></head><body><h1>Contents</h1></body></html>";
    Frame* frame = makeFrame();
    EXPECT_TRUE(WinHelp(frame->HWindow, "MORLEVIX.HLP", HELP_INDEX, 0));
    seams::HelpViewerView view = seams::helpViewer();
    EXPECT_TRUE(view.open);
    // The caption has the name as the program asked for it, while the page has the name found in
    // the folder. The title comes from the page itself.
    EXPECT_EQ(view.caption, "Help \xe2\x80\x94 MORLEVIX.HLP");
    EXPECT_EQ(view.page, (folder / "morlevix.hlp").string());
    EXPECT_EQ(view.title, "Viewer help");
    EXPECT_TRUE(seams::boxesShown().empty());

    // Needs no file of the program: the viewer switches to its own page about using help.
    EXPECT_TRUE(WinHelp(frame->HWindow, "MORLEVIX.HLP", HELP_HELPONHELP, 0));
    EXPECT_EQ(seams::helpViewer().page, "help on help");
    // Both requests are recorded although both really opened the viewer.
    ASSERT_EQ(seams::helpShown().size(), 2u);
    EXPECT_EQ(seams::helpShown()[1].command, HELP_HELPONHELP);
}

TEST_F(HelpTest, AMissingHelpFileIsReportedAndTheProgramGoesOn) {
    // The folder made in SetUp is empty here, so the search finds nothing in any letter case.
    Frame* frame = makeFrame();
    EXPECT_FALSE(WinHelp(frame->HWindow, "MORLEVIX.HLP", HELP_INDEX, 0));
    ASSERT_EQ(seams::boxesShown().size(), 1u);
    const seams::BoxRecord& box = seams::boxesShown()[0];
    EXPECT_EQ(box.text, "Cannot find the help file MORLEVIX.HLP.");
    EXPECT_EQ(box.caption, "Help");
    // An OK box owned by the asking window, so the user has just to confirm and can go on.
    EXPECT_EQ(box.style, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(box.owner, frame->HWindow);
    EXPECT_FALSE(seams::helpViewer().open);
    EXPECT_TRUE(IsWindow(frame->HWindow));
}

TEST_F(HelpTest, AnsweredRequestsAreRecordedAndOpenNothing) {
    // The file exists, so a viewer that stays closed below can be due to the answer alone.
    std::ofstream(folder / "MORLEVIX.HLP") << "<html><body>x</body></html>";
    std::vector<UINT> asked;
    // Answering true counts as having dealt with the request, and WinHelp returns that to its
    // caller.
    seams::answerHelp([&](const seams::HelpRecord& r) {
        asked.push_back(r.command);
        return true;
    });
    EXPECT_TRUE(WinHelp(0, "MORLEVIX.HLP", HELP_INDEX, 0));
    EXPECT_EQ(asked, (std::vector<UINT>{HELP_INDEX}));
    EXPECT_FALSE(seams::helpViewer().open);
}

}  // namespace
