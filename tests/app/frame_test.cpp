/*
 * Checks the program's main window from outside: title, icon, menu resource, start-up order, a
 * refused timer, help requests, the About box, child windows and exit. The menu tests read the
 * resource and start nothing, and one test builds the application object by hand. The others fill
 * a Script with callbacks and pass it to runProgram, which returns the exit status. Callbacks run
 * while the windows exist, so they copy handles and counts into locals, and the expectations after
 * runProgram read those copies along with record and the lists kept by seams. Requests to open a
 * catalog or an entry pass through the handover slots, which are filled before the message is
 * posted.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "ShellProbe.h"
#include "app/Centring.h"
#include "framework/Resources.h"
#include "framework/TDialog.h"
#include "windows/TCatalogWnd.h"

namespace {

using probe::Record;
using probe::Script;

class Frame : public probe::ShellTest {};

TEST_F(Frame, TheMainWindowIsTheTitledFrameWithItsIcon) {
    TViewerApp app(probe::kAppName, nullptr, nullptr, "", SW_SHOWNORMAL);
    app.InitMainWindow();
    auto* frame = dynamic_cast<TMainFrame*>(app.MainWindow);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Attr.Title, "Quorvane Catalog viewer");
    // Zero-based: Program is 0, Catalogs 1 and Window 2. A pop-up added before Window moves this
    // number too.
    EXPECT_EQ(frame->ChildMenuPos, 2);
    // InitMainWindow alone makes no index window; that comes with the set-up of a full run.
    EXPECT_EQ(frame->indexWindow(), nullptr);
    WNDCLASS wc;
    frame->GetWindowClass(wc);
    // Without this check, a missing icon would give zero on both sides of the next comparison and
    // pass.
    EXPECT_NE(wc.hIcon, 0u);
    EXPECT_EQ(wc.hIcon, LoadIcon(0, "ICO_MORLEVIX"));
}

TEST_F(Frame, MenuCarriesTheCommandsWithHelpAtTheRight) {
    struct Item { const char* label; int id; };
    // help tells whether the pop-up must carry MF_HELP. An Item with a null label stands for a
    // separator.
    struct Popup { const char* label; bool help; std::vector<Item> items; };
    const std::vector<Popup> expected = {
        {"&Program", false, {{"E&xit Program", 8001}}},
        {"&Catalogs", false,
         {{"C&hange the catalogs directory", 8008}, {"&Find in all catalogs...\tCtrl+F", 8010},
          {"Your files f&olders...", 8011}, {"&Your files\tCtrl+Shift+F", 8020}}},
        {"&Window", false, {{"&Tile", 24336}, {"&Cascade", 24337}, {"&Arrange Icons", 24335}}},
        {"&Help", true,
         {{"&Index\tF1", 901}, {"&Keyboard", 902}, {"&Commands", 903}, {"&Procedures", 904},
          {"&Using help", 905}, {nullptr, 0}, {"&About...", 999}}},
    };
    const MenuTemplate* menu = FindMenu("MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    // Fatal, because the loop uses p on both lists; a count that differs would read past the end
    // of one of them. The item count below is fatal for the same reason.
    ASSERT_EQ(menu->items.size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const MenuItemTemplate& popup = menu->items[p];
        SCOPED_TRACE(expected[p].label);
        EXPECT_STREQ(popup.label, expected[p].label);
        EXPECT_NE(popup.flags & MF_POPUP, 0u);
        // The masked flag is reduced to a bool, so this also fails when a pop-up other than Help
        // carries MF_HELP.
        EXPECT_EQ((popup.flags & MF_HELP) != 0, expected[p].help);
        ASSERT_EQ(popup.items.size(), expected[p].items.size());
        for (std::size_t i = 0; i < popup.items.size(); ++i) {
            const Item& want = expected[p].items[i];
            // For a separator only the flag counts; its label and id are not compared.
            if (want.label == nullptr) {
                EXPECT_NE(popup.items[i].flags & MF_SEPARATOR, 0u) << "item " << i;
                continue;
            }
            EXPECT_STREQ(popup.items[i].label, want.label);
            EXPECT_EQ(popup.items[i].id, want.id) << want.label;
        }
    }
    // The child-window list goes under the third pop-up.
    EXPECT_STREQ(menu->items[2].label, "&Window");
}

TEST_F(Frame, NoTwoItemsOfOneMenuShareAnAccessKey) {
    // A letter two items share only moves between them: neither is chosen.
    auto accessKey = [](const char* label) -> char {
        // The search ends at the tab, so the shortcut text is not looked at: "&Find in all
        // catalogs...\tCtrl+F" gives 'f' and "E&xit Program" gives 'x'. Lower case makes 'F' and
        // 'f' one key, and the cast keeps a negative char from reaching tolower. A separator's
        // null label ends the loop at once.
        for (const char* c = label; c && *c && *c != '\t'; ++c)
            if (c[0] == '&' && c[1] != '\0' && c[1] != '&') return char(std::tolower((unsigned char)c[1]));
        return '\0';
    };
    // Each call starts with an empty set of letters, since a key has to be unique within one menu
    // only: 'c' serves both Catalogs on the bar and Cascade inside Window.
    auto checkOneMenu = [&](const std::string& name, const std::vector<MenuItemTemplate>& items) {
        std::string seen;
        for (const MenuItemTemplate& item : items) {
            const char key = accessKey(item.label);
            // Items without a key must not be recorded, or the second of them would count as a
            // duplicate.
            if (key == '\0') continue;
            EXPECT_EQ(seen.find(key), std::string::npos) << name << ": " << item.label;
            seen += key;
        }
    };
    const MenuTemplate* menu = FindMenu("MAIN_MENU");
    ASSERT_NE(menu, nullptr);
    checkOneMenu("the bar", menu->items);
    for (const MenuItemTemplate& popup : menu->items) checkOneMenu(popup.label, popup.items);
}

TEST_F(Frame, StartUpCentresMakesTheIndexWindowThenShowsTheSplash) {
    // Set before the run, because the frame is centred during start-up. The same two numbers go to
    // centredIn below.
    seams::setScreenSize(640, 480);
    useCatalogFolder(catalogFolder());
    Script script;
    RECT frameRect{};
    HWND slotDuringSplash = 0;
    int indexWindows = -1;
    // Each wait overwrites these values, so the ones checked belong to the last wait. The starting
    // -1 fails the test if no wait happens.
    script.onWait = [&](DWORD, TMainFrame& frame) {
        slotDuringSplash = handover::frameWindow;
        GetWindowRect(frame.HWindow, &frameRect);
        indexWindows = childrenOfClass(frame, "TIdxWindow");
    };
    EXPECT_EQ(runProgram(script), 0);

    EXPECT_TRUE(record.indexAtSetup);
    // The first scan ran inside set-up, before the frame was first shown.
    EXPECT_FALSE(record.frameVisibleAtSetup);
    EXPECT_EQ(record.indexLinesAtSetup, 1);
    EXPECT_EQ(indexWindows, 1);
    EXPECT_EQ(slotDuringSplash, record.frame);
    // The splash is the loop's first message: it came after set-up.
    EXPECT_EQ(probe::wholeSeconds(record.waits).size(), 5u);

    const RECT centred = centredIn(frameRect, 640, 480);
    EXPECT_EQ(frameRect.left, centred.left) << frameRect.right - frameRect.left;
    EXPECT_EQ(frameRect.top, centred.top) << frameRect.bottom - frameRect.top;
    // Checked apart from centredIn: the left edge must also fall on a multiple of 8.
    EXPECT_EQ(frameRect.left % 8, 0);
    EXPECT_TRUE(seams::boxesShown().empty());
}

TEST_F(Frame, RefusedTimerCancelEndsTheProgramBeforeAnythingStarts) {
    // One refusal is enough here, as the answer to the first box is Cancel and no second attempt
    // follows.
    seams::refuseTimers(1);
    boxAnswer = [](const seams::BoxRecord&) { return IDCANCEL; };
    Script script;
    EXPECT_EQ(runProgram(script), 0);

    ASSERT_EQ(seams::boxesShown().size(), 1u);
    const seams::BoxRecord& box = seams::boxesShown()[0];
    EXPECT_EQ(box.text, "Could not Create Timer");
    EXPECT_EQ(box.caption, "Quorvane Catalog viewer");
    // The low four bits of a message box style hold its set of buttons; masking leaves the icon
    // and other flags out of the comparison.
    EXPECT_EQ(box.style & 0x0F, MB_RETRYCANCEL);
    // Set-up itself still finishes. What must be missing is all that follows the timer: index
    // window, splash, waits and the frame's handover slot.
    EXPECT_TRUE(record.setupDone);
    EXPECT_FALSE(record.indexAtSetup);
    EXPECT_EQ(record.splash, 0u);
    EXPECT_TRUE(record.waits.empty());
    EXPECT_EQ(handover::frameWindow, 0u);
}

TEST_F(Frame, RefusedTimerRetryGoesOnAsWithoutTheFailure) {
    // Two refusals and Retry each time: the third attempt gets the timer, so exactly two boxes
    // appear.
    seams::refuseTimers(2);
    boxAnswer = [](const seams::BoxRecord&) { return IDRETRY; };
    Script script;
    EXPECT_EQ(runProgram(script), 0);

    EXPECT_EQ(boxesWith("Could not Create Timer").size(), 2u);
    EXPECT_TRUE(record.indexAtSetup);
    EXPECT_NE(record.splash, 0u);
    // The same five waits as in an undisturbed start-up, so the retries cost the splash none of
    // its time.
    EXPECT_EQ(probe::wholeSeconds(record.waits).size(), 5u);
    EXPECT_EQ(handover::frameWindow, record.frame);
}

// One row of the help table. helpCommands lists the requests expected, in order, and data applies
// to each of them; it stays 0 for requests that carry no topic.
struct HelpCase {
    const char* what;
    int command;     // 0: press F1 instead
    bool onList;     // F1 pressed in the index list rather than on the frame
    bool helpFound;  // whether the help viewer finds the file
    std::vector<UINT> helpCommands;
    DWORD data = 0;  // what each request carries: a topic's number for HELP_CONTEXT
};

class Help : public probe::ShellTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(Help, OpensTheHelpFileOnlyWhereAsked) {
    const HelpCase& c = GetParam();
    helpFound_ = c.helpFound;
    Script script;
    // The two counts start out different, so the test fails if the callback does not run.
    std::size_t childrenBefore = 0, childrenAfter = 99;
    bool frameAlive = false;
    script.afterSplash = [&](TMainFrame& frame) {
        childrenBefore = frame.Children().size();
        seams::clearBoxesShown();
        if (c.command != 0) {
            command(frame, c.command);
        } else {
            const HWND target = c.onList ? frame.indexWindow()->list->HWindow : frame.HWindow;
            // The focus is moved first, so that the key arrives as if typed in that window.
            SetFocus(target);
            seams::pressKey(target, VK_F1);
        }
        // Lets whatever the command or key has queued take effect before the children are counted.
        seams::runPending();
        childrenAfter = frame.Children().size();
        frameAlive = IsWindow(frame.HWindow);
    };
    EXPECT_EQ(runProgram(script), 0);

    std::vector<UINT> shown;
    for (const auto& help : seams::helpShown()) {
        EXPECT_EQ(help.owner, record.frame);
        EXPECT_EQ(help.file, "MORLEVIX.HLP");
        EXPECT_EQ(help.data, c.data);
        shown.push_back(help.command);
    }
    EXPECT_EQ(shown, c.helpCommands);
    // Help must neither open a child window nor take the frame down, even when the viewer does not
    // find the file.
    EXPECT_EQ(childrenAfter, childrenBefore);
    EXPECT_TRUE(frameAlive);
}

// The row without a help file still expects one HELP_INDEX request: the request is made once and
// not repeated after the failure.
INSTANTIATE_TEST_SUITE_P(
    Table, Help,
    ::testing::Values(HelpCase{"index", 901, false, true, {HELP_INDEX}},
                      HelpCase{"using_help", 905, false, true, {HELP_HELPONHELP}},
                      HelpCase{"index_without_help_file", 901, false, false, {HELP_INDEX}},
                      HelpCase{"keyboard", 902, false, true, {HELP_CONTEXT}, 902},
                      HelpCase{"commands", 903, false, true, {HELP_CONTEXT}, 903},
                      HelpCase{"procedures", 904, false, true, {HELP_CONTEXT}, 904},
                      HelpCase{"F1_on_the_frame", 0, false, true, {HELP_INDEX}},
                      // F1 is the program's key in every window, not only the frame's.
                      HelpCase{"F1_in_the_list", 0, true, true, {HELP_INDEX}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Frame, AboutBoxOpensAnyNumberOfTimesCentred) {
    std::vector<HWND> dialogs;
    std::vector<std::string> resources;
    std::vector<bool> centred;
    // Runs while the box is open. Its handle, resource name and position are copied here because
    // the box is gone once the answer closes it.
    seams::answerDialogs([&](TWindowsObject& dialog) {
        dialogs.push_back(dialog.HWindow);
        if (auto* d = dynamic_cast<TDialog*>(&dialog)) resources.push_back(d->ResourceName());
        RECT r;
        GetWindowRect(dialog.HWindow, &r);
        // This test sets no screen size, so 1024 by 768 has to agree with the one the harness
        // provides.
        const RECT c = centredIn(r, 1024, 768);
        centred.push_back(r.left == c.left && r.top == c.top);
        return IDOK;
    });
    Script script;
    bool enabledAfter = false;
    script.afterSplash = [&](TMainFrame& frame) {
        for (int i = 0; i < 3; ++i) command(frame, 999);
        // A modal box disables its owner; the frame must accept input again after the third one.
        enabledAfter = IsWindowEnabled(frame.HWindow);
    };
    EXPECT_EQ(runProgram(script), 0);

    ASSERT_EQ(dialogs.size(), 3u);
    // Different handles show that each command makes a new box instead of bringing back the
    // previous one.
    EXPECT_NE(dialogs[0], dialogs[1]);
    EXPECT_NE(dialogs[1], dialogs[2]);
    EXPECT_EQ(resources, std::vector<std::string>(3, "STATUSDIALOG"));
    EXPECT_EQ(centred, std::vector<bool>(3, true));
    EXPECT_TRUE(enabledAfter);
    for (HWND d : dialogs) EXPECT_FALSE(IsWindow(d));
}

// Moves the list's own cursor, so it must not be called in the middle of a walk over the same
// list. Gives null when the scan found no catalog.
TCatalog* firstCatalog(TMainFrame& frame) {
    OwnList<TCatalog>& catalogs = frame.indexWindow()->catalogs;
    if (catalogs.count() == 0) return nullptr;
    catalogs.tofirst();
    return catalogs.item();
}

// Picks the catalog windows out of the frame's children by dynamic type, leaving out the index and
// detail windows.
std::vector<TCatalogWnd*> catalogWindows(TMainFrame& frame) {
    std::vector<TCatalogWnd*> found;
    for (TWindowsObject* child : frame.Children())
        if (auto* window = dynamic_cast<TCatalogWnd*>(child)) found.push_back(window);
    return found;
}

TEST_F(Frame, ExitClosesEveryWindowAndEndsWithStatusZero) {
    useCatalogFolder(catalogFolder());
    Script script;
    HWND catalogWindow = 0;
    bool exited = false;
    script.afterSplash = [&](TMainFrame& frame) {
        // WM_OPENCATALOG is posted with both parameters zero; the catalog travels in this slot,
        // which therefore has to be filled first.
        handover::currentCatalog = firstCatalog(frame);
        // A fatal assertion inside a lambda leaves only the lambda. The program runs on to its
        // end, and exited stays false.
        ASSERT_NE(handover::currentCatalog, nullptr);
        PostMessage(frame.HWindow, WM_OPENCATALOG, 0, 0);
        seams::runPending();
        ASSERT_EQ(catalogWindows(frame).size(), 1u);
        catalogWindow = catalogWindows(frame)[0]->HWindow;
        // Copied because command 8001 destroys the frame; nothing may be read through frame after
        // it.
        const HWND frameWindow = frame.HWindow;
        command(frame, 8001);
        exited = !IsWindow(frameWindow);
    };
    EXPECT_EQ(runProgram(script), 0);
    EXPECT_TRUE(exited);
    // IsWindow is false for a zero handle too, so this shows that a window did exist before it was
    // closed.
    EXPECT_NE(catalogWindow, 0u);
    EXPECT_FALSE(IsWindow(catalogWindow));
    EXPECT_FALSE(IsWindow(record.index));
}

TEST_F(Frame, EveryOpenRequestMakesOneWindowForTheSlotsContent) {
    const std::string folder = catalogFolder();
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the program scans the folder.
    std::ofstream(std::filesystem::path(folder) / "OTHER.CAT", std::ios::binary)
        << "LIB 9  \"Other Library\"\n[1,2]\nOTHER.TXT/text   Bytes: 1024, Count: 3, 04-Mar-93\n"
           "Title: other\nKeywords: OTHER\nOne line.\n";
    useCatalogFolder(folder);
    Script script;
    std::vector<TCatalog*> asked, shown;
    int detailWindows = -1;
    script.afterSplash = [&](TMainFrame& frame) {
        OwnList<TCatalog>& catalogs = frame.indexWindow()->catalogs;
        ASSERT_EQ(catalogs.count(), 2);
        catalogs.tofirst();
        for (int i = 0; i < 2; ++i, catalogs.toright()) {
            handover::currentCatalog = catalogs.item();
            asked.push_back(catalogs.item());
            PostMessage(frame.HWindow, WM_OPENCATALOG, 0, 0);
            // Handled inside the loop: the next pass overwrites the slot, and a request still
            // waiting would then open the wrong catalog.
            seams::runPending();
        }
        for (TCatalogWnd* window : catalogWindows(frame)) shown.push_back(window->catalog);

        TCatalog* opened = asked[0];
        ASSERT_GT(opened->entries().count(), 0);
        opened->entries().tofirst();
        // Entries work the same way as catalogs: slot first, then the message. The entry comes
        // from a catalog whose window is already open.
        handover::currentEntry = opened->entries().item();
        PostMessage(frame.HWindow, WM_OPENENTRY, 0, 0);
        seams::runPending();
        detailWindows = childrenOfClass(frame, "TDetailWnd");
    };
    EXPECT_EQ(runProgram(script), 0);
    // The order of the frame's children need not be that of the requests, so both lists are
    // sorted. A catalog shown twice or left out still makes them differ.
    std::sort(asked.begin(), asked.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, asked);
    EXPECT_EQ(detailWindows, 1);
}

}  // namespace
