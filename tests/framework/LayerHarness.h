/*
 * Provides the windows, resources and fixture on which the framework tests run. Each Reporting
 * window appends lines to the fixture's one journal and passes size, activation, close and destroy
 * messages on to its base class. A test calls makeFrame first, makes children under that frame
 * with make, runs the pending messages, then compares what take() returns with a Sequence. Windows
 * hold the journal by reference and write to it even from their destructor, so it must outlive
 * them.
 */
#pragma once
// What the window layer's tests share: windows that write what they receive to
// a journal (compared as in MessageSequence.h), a frame with a small menu, the
// dialog templates they are made from, and a fresh application on the common
// fixture for every test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Resources.h"
#include "framework/TApplication.h"
#include "framework/TBWindow.h"
#include "framework/TDialog.h"
#include "framework/TListBox.h"
#include "framework/TMDIFrame.h"
#include "framework/TWindow.h"
#include "framework/testing/TestSeams.h"
#include "tests/common/LayerTest.h"
#include "MessageSequence.h"

namespace layertest {

inline std::string sizeName(WPARAM type) {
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
    // Takes the journal and the name for itself and forwards the rest to Base unchanged. Base is
    // built before journal_ and name_, so the responses are registered in the body, once the
    // members they use exist.
    template <class... Args>
    Reporting(Journal& journal, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), journal_(journal), name_(std::move(name)) {
        this->Respond(WM_SIZE, &Reporting::size);
        this->Respond(WM_ACTIVATE, &Reporting::activate);
        this->Respond(WM_CLOSE, &Reporting::close);
        this->Respond(WM_DESTROY, &Reporting::destroy);
        this->Respond(WM_TIMER, &Reporting::timer);
        this->Respond(WM_KEYDOWN, &Reporting::key);
        for (UINT n = 1; n <= 4; ++n) this->Respond(WM_USER + n, &Reporting::user);
    }
    // Runs before Base's destructor, while name_ and journal_ can still be used, so "deleted"
    // precedes whatever Base's destructor leads to.
    ~Reporting() override { note("deleted"); }

    void SetupWindow() override {
        // Noted before Base's set-up, so lines which that set-up causes come after it; onSetup
        // runs once Base has finished.
        note("setup");
        Base::SetupWindow();
        if (onSetup) onSetup();
    }

    void note(const std::string& what) { journal_.push_back(name_ + " " + what); }

    std::function<void()> onSetup;
    std::function<void(UINT)> onUser;
    bool passKeys = true;     // the key's native handling after the response
    RECT lastClient{};

private:
    void size(RTMessage msg) {
        GetClientRect(this->HWindow, &lastClient);
        // The low word of LParam is the width and the high word the height: 198 and 98 give "size
        // restored 198x98".
        note("size " + sizeName(msg.WParam) + " " + std::to_string(LOWORD(DWORD(msg.LParam))) + "x" +
             std::to_string(HIWORD(DWORD(msg.LParam))));
        Base::WMSize(msg);
    }
    void activate(RTMessage msg) {
        note(msg.WParam == WA_INACTIVE ? "inactive" : "active");
        Base::WMActivate(msg);
    }
    void close(RTMessage msg) {
        // Lines noted while Base::WMClose runs fall between "close" and "close returned", which
        // tells them from those that come later. The object must still exist when that call
        // returns.
        note("close");
        Base::WMClose(msg);
        note("close returned");
    }
    void destroy(RTMessage msg) {
        note(std::string("destroy") + (IsWindow(this->HWindow) ? "" : " (gone already)"));
        Base::WMDestroy(msg);
    }
    void timer(RTMessage msg) { note("timer " + std::to_string(msg.WParam)); }
    void key(RTMessage msg) {
        note("key " + std::to_string(msg.WParam));
        if (passKeys) this->DefWndProc(msg);
    }
    void user(RTMessage msg) {
        note("user " + std::to_string(msg.Message - WM_USER));
        if (onUser) onUser(msg.Message - WM_USER);
    }

    Journal& journal_;
    std::string name_;
};

using Window = Reporting<TBWindow>;
using List = Reporting<TListBox>;
using Dialog = Reporting<TDialog>;

class Frame : public Reporting<TMDIFrame> {
public:
    Frame(Journal& journal, const char* menu = "TEST_MENU")
        : Reporting<TMDIFrame>(journal, "frame", "Test frame", menu) {
        // Counted from zero, 1 is the place of the &Window pop-up in TEST_MENU.
        ChildMenuPos = 1;
        // 902, &Keyboard, has no response here, so choosing it adds nothing to commands.
        for (int id : {101, 102, 901}) Respond(CM_FIRST + id, &Frame::command);
    }
    std::vector<int> commands;

private:
    void command(RTMessage msg) { commands.push_back(int(msg.Message - CM_FIRST)); }
};

// A window with a list made in its constructor, as the program's windows are.
class ListWindow : public Window {
public:
    ListWindow(Journal& journal, TWindowsObject* parent, DWORD listStyleOff = 0, DWORD listStyleOn = 0)
        : Window(journal, "window", parent, "List window") {
        list = new List(journal, "list", this, 8009, 10, 10, 200, 100);
        // Bits are cleared before others are set, so a bit in both arguments ends up set. It is
        // done in the constructor, before make() hands the window to MakeWindow.
        list->Attr.Style = (list->Attr.Style & ~listStyleOff) | listStyleOn;
        Respond(ID_FIRST + 8009, &ListWindow::notified);
    }
    List* list;
    std::vector<std::pair<WPARAM, WORD>> notes;   // control id, code

private:
    void notified(RTMessage msg) { notes.push_back({msg.WParam, HIWORD(DWORD(msg.LParam))}); }
};

// An XPM image: 4 wide, 4 high, 2 colours, 1 character a pixel. The header must agree with the two
// colour lines and four rows after it.
inline const char* const kPicture[] = {"4 4 2 1", "a c #000000", "b c #FFFFFF", "abab", "baba", "abab", "baba"};

inline const MenuTemplate kMenu{
    "TEST_MENU",
    {
        {"&File", 0, MF_POPUP, {{"&Open", 101, 0, {}}, {nullptr, 0, MF_SEPARATOR, {}}, {"E&xit", 102, 0, {}}}},
        {"&Window", 0, MF_POPUP, {{"&Tile", CM_TILECHILDREN, 0, {}}, {"&Cascade", CM_CASCADECHILDREN, 0, {}},
                                   {"&Arrange Icons", CM_ARRANGEICONS, 0, {}}}},
        {"&Help", 0, MF_POPUP | MF_HELP, {{"&Index\tF1", 901, 0, {}}, {"&Keyboard", 902, 0, {}}}},
    }};

inline const DialogTemplate kPopup{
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

inline const DialogTemplate kPanel{
    "TEST_PANEL", 0, 0, 120, 40, WS_CHILD | WS_VISIBLE | WS_BORDER, "BorDlg", 8, "Helv", "",
    {
        {"EDIT", "", 400, 4, 4, 60, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER},
        {"EDIT", "", 401, 4, 20, 60, 12, ES_READONLY | ES_MULTILINE | WS_BORDER},
    }};

inline const ResourceTable kResources{{&kPopup, &kPanel}, {&kMenu}, {}, {{"#1100", kPicture}}};

// The layer's fixture with the test resources and a fresh application.
class Layer : public fixture::LayerTest {
protected:
    static void SetUpTestSuite() { RegisterResources(&kResources); }

    void SetUp() override {
        fixture::LayerTest::SetUp();
        app = std::make_unique<TApplication>("Layer test", nullptr, nullptr, "", SW_SHOWNORMAL);
        // The lambda reads boxAnswer afresh at each box, so a test may replace it at any time.
        seams::answerBoxes([this](const seams::BoxRecord& box) { return boxAnswer(box); });
    }

    // Records everything that reaches the journal from here on.
    Frame* makeFrame(bool show = true) {
        auto* frame = new Frame(journal);
        app->MainWindow = frame;
        EXPECT_EQ(app->MakeWindow(frame), frame);
        if (show) frame->Show(SW_SHOWNORMAL);
        // Messages from creation and showing are handled here, so their lines are in the journal
        // when the frame is returned; a test that wants only later ones calls take() first.
        seams::runPending();
        return frame;
    }

    template <class W, class... Args>
    W* make(Args&&... args) {
        auto* w = new W(std::forward<Args>(args)...);
        return static_cast<W*>(app->MakeWindow(w));
    }

    Journal take() {
        Journal taken;
        // Swapping empties the journal but keeps the same object, to which the windows hold
        // references.
        taken.swap(journal);
        return taken;
    }

    std::function<int(const seams::BoxRecord&)> boxAnswer = [](const seams::BoxRecord&) { return IDOK; };
    Journal journal;
};

}  // namespace layertest
