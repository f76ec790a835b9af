#include "TMainFrame.h"

#include "search/Concordance.h"

#include "CatalogsDirectoryCommand.h"
#include "FilesFoldersCommand.h"
#include "Centring.h"
#include "TStatusDialog.h"
#include "TViewerApp.h"
#include "windows/HandOver.h"
#include "windows/OwnCopyLine.h"
#include "windows/TCatalogWnd.h"
#include "windows/TDetailWnd.h"
#include "windows/TFindWnd.h"
#include "windows/TIdxWindow.h"
#include "windows/TYourFilesWnd.h"
#include "yourfiles/FolderList.h"

namespace {
constexpr const char* kHelpFile = "MORLEVIX.HLP";
constexpr const char* kFrameTitle = "Quorvane Catalog viewer";
constexpr UINT kTimerId = 0;
constexpr UINT kTimerPeriodMs = 50;
constexpr std::int16_t kSplashSeconds = 5;
// Frame to itself, queued behind the splash's close: the window of the last
// catalog named at start comes to the front once the frame takes input again
// (while the frame is disabled no list can take the focus, so the index
// window's list keeps it and its window the activation).
constexpr UINT WM_FRONTNAMED = WM_USER + 105;
constexpr DWORD kServeGapMs = 50;   // the longest the splash goes without serving input
}  // namespace

TMainFrame::TMainFrame(const char* title) : TMDIFrame(title, "MAIN_MENU") {
    ChildMenuPos = 2;
    Respond(WM_FIRST + WM_SHOWSPLASH, &TMainFrame::WMShowSplash);
    Respond(WM_FIRST + WM_OPENCATALOG, &TMainFrame::WMOpenCatalog);
    Respond(WM_FIRST + WM_OPENENTRY, &TMainFrame::WMOpenEntry);
    Respond(WM_FIRST + WM_FRONTNAMED, &TMainFrame::WMFrontNamed);
    Respond(WM_FIRST + WM_TIMER, &TMainFrame::WMTimer);
    Respond(CM_FIRST + CM_EXIT, &TMainFrame::CMExit);
    Respond(CM_FIRST + CM_CATALOGSDIRECTORY, &TMainFrame::CMCatalogsDirectory);
    Respond(CM_FIRST + CM_FINDALL, &TMainFrame::CMFindAll);
    Respond(CM_FIRST + CM_FILESFOLDERS, &TMainFrame::CMFilesFolders);
    Respond(CM_FIRST + CM_YOURFILES, &TMainFrame::CMYourFiles);
    Respond(CM_FIRST + CM_SHOWINDEX, &TMainFrame::CMShowIndex);
    Respond(CM_FIRST + CM_HELPINDEX, &TMainFrame::CMHelpIndex);
    Respond(CM_FIRST + CM_HELPKEYBOARD, &TMainFrame::CMHelpTopic);
    Respond(CM_FIRST + CM_HELPCOMMANDS, &TMainFrame::CMHelpTopic);
    Respond(CM_FIRST + CM_HELPPROCEDURES, &TMainFrame::CMHelpTopic);
    Respond(CM_FIRST + CM_HELPONHELP, &TMainFrame::CMHelpOnHelp);
    Respond(CM_FIRST + CM_ABOUT, &TMainFrame::CMAbout);
}

TMainFrame::~TMainFrame() = default;

void TMainFrame::GetWindowClass(WNDCLASS& wndClass) {
    TMDIFrame::GetWindowClass(wndClass);
    wndClass.hIcon = LoadIcon(0, "ICO_MORLEVIX");
}

void TMainFrame::SetupWindow() {
    TMDIFrame::SetupWindow();

    while (SetTimer(HWindow, kTimerId, kTimerPeriodMs) == 0) {
        if (BWCCMessageBox(GetFocus(), "Could not Create Timer", kFrameTitle, MB_RETRYCANCEL) !=
            IDRETRY) {
            // Nothing else starts: the loop reads the quit and the program ends.
            PostQuitMessage(0);
            return;
        }
    }

    // The first message the main loop handles.
    SettingUp = true;
    PostMessage(HWindow, WM_SHOWSPLASH, 0, 0);

    centreOnScreen(HWindow);

    // Directly, not queued: the index window and its first scan come before the
    // frame is shown.
    TMessage showIndex;
    showIndex.Receiver = HWindow;
    showIndex.Message = CM_FIRST + CM_SHOWINDEX;
    CMShowIndex(showIndex);
    openNamedCatalogs();
    // The search catches up in the background from the start, so the first
    // Find answers at once; not beside a catalog named at start, which its
    // window reads meanwhile and which a quit would wait for (Find catches
    // up when it opens). The marks of the user's files are wanted wherever
    // entries show.
    if (NamedWindow == 0 || !yourfiles::FolderList::load().empty()) indexCatalogs();

    handover::frameWindow = HWindow;

    SettingUp = false;
    if (SplashDeferred) {
        SplashDeferred = false;
        PostMessage(HWindow, WM_SHOWSPLASH, 0, 0);
    }
}

void TMainFrame::WaitSplash(std::int16_t seconds) {
    auto* app = static_cast<TViewerApp*>(GetApplicationObject());
    // Deadlines are whole seconds from the start, so time spent pumping does
    // not make the wait drift.
    DWORD deadline = GetTickCount();
    for (;;) {
        if (seconds != 0) {
            const DWORD second = deadline + 1000;
            // Between the whole seconds the queue is served often enough that
            // the splash answers its keys and everything behind it repaints.
            for (;;) {
                const DWORD now = GetTickCount();
                if (std::int32_t(second - now) <= std::int32_t(kServeGapMs)) {
                    WaitUntilTick(second);
                    break;
                }
                WaitUntilTick(now + kServeGapMs);
                app->PumpMessages();
                if (!IsWindow(SplashWindow)) return;
            }
        }
        app->PumpMessages();
        deadline += 1000;
        const std::int16_t taken = seconds;
        seconds = static_cast<std::int16_t>(seconds - 1);
        if (taken == 0) return;
        if (!IsWindow(SplashWindow)) return;
    }
}

void TMainFrame::WMShowSplash(RTMessage) {
    if (SettingUp) {
        // Taken by the loop of a scan message: put up once the frame is ready.
        SplashDeferred = true;
        return;
    }
    auto* app = static_cast<TViewerApp*>(GetApplicationObject());
    Splash = new TStatusDialog(this, "STATUSDIALOG");
    if (app->MakeWindow(Splash) == nullptr) {
        // The layer has reported it and deleted the object.
        Splash = nullptr;
        if (NamedWindow) PostMessage(HWindow, WM_FRONTNAMED, 0, 0);
        return;
    }
    SplashWindow = Splash->HWindow;
    Splash = nullptr;   // it may close itself at any pump from here on
    ShowWindow(SplashWindow, SW_SHOWNORMAL);
    EnableWindow(HWindow, false);   // the splash's destruction enables it again
    app->PumpMessages();
    WaitSplash(kSplashSeconds);
    if (IsWindow(SplashWindow)) PostMessage(SplashWindow, WM_CLOSE, 0, 0);
    if (NamedWindow) PostMessage(HWindow, WM_FRONTNAMED, 0, 0);
}

void TMainFrame::WMOpenCatalog(RTMessage) {
    GetApplicationObject()->MakeWindow(new TCatalogWnd(this, handover::currentCatalog));
}

void TMainFrame::WMOpenEntry(RTMessage) {
    if (TWindowsObject* made = GetApplicationObject()->MakeWindow(new TDetailWnd(this, handover::currentEntry)))
        tellOwnCopy(made->HWindow);
}

void TMainFrame::tellOwnCopy(HWND window) {
    if (!Concordance || !IsWindow(window)) return;
    for (TWindowsObject* child : Children()) {
        auto* detail = dynamic_cast<TDetailWnd*>(child);
        if (!detail || detail->HWindow != window || !detail->entry) continue;
        const CatalogEntry& entry = *detail->entry;
        detail->showOwnCopy(ownCopyLine(Concordance->entriesNamed(entry.filename()), entry.totalBytes()));
        return;
    }
}

void TMainFrame::WMTimer(RTMessage) {
    ForEach([](TWindowsObject*) {});
}

void TMainFrame::CMExit(RTMessage) {
    CloseWindow();
}

void TMainFrame::CMCatalogsDirectory(RTMessage) {
    TCatalogsDirectoryCommand::run(*this);
}

void TMainFrame::CMShowIndex(RTMessage) {
    if (IdxWindow != nullptr) {
        IdxWindow->Show(SW_SHOW);
        return;
    }
    IdxWindow = new TIdxWindow(this, "Available catalogs");
    // After a rescan the index catches up with the new directory.
    IdxWindow->rescanned = [this] { indexCatalogs(); };
    // A window that could not be made is gone: the link stays null then.
    IdxWindow = static_cast<TIdxWindow*>(GetApplicationObject()->MakeWindow(IdxWindow));
}

void TMainFrame::openNamedCatalogs() {
    auto* app = dynamic_cast<TViewerApp*>(GetApplicationObject());
    if (!app || !IdxWindow) return;
    for (const std::string& file : app->filesToOpen()) {
        TCatalog* catalog = IdxWindow->catalogForNamedFile(file);
        // Not a catalog (already reported), or named twice.
        if (!catalog || catalog->window() || TCatalogWnd::windowFor(catalog)) continue;
        if (TWindowsObject* made = app->MakeWindow(new TCatalogWnd(this, catalog)))
            NamedWindow = made->HWindow;
    }
}

void TMainFrame::WMFrontNamed(RTMessage) {
    if (IsWindow(NamedWindow)) ShowWindow(NamedWindow, SW_RESTORE);
}

TFindWnd* TMainFrame::findWindow() const {
    if (!FindWnd || !IsWindow(FindWnd)) return nullptr;
    for (TWindowsObject* child : Children())
        if (child->HWindow == FindWnd) return dynamic_cast<TFindWnd*>(child);
    return nullptr;
}

TYourFilesWnd* TMainFrame::yourFilesWindow() const {
    if (!YourFilesWnd || !IsWindow(YourFilesWnd)) return nullptr;
    for (TWindowsObject* child : Children())
        if (child->HWindow == YourFilesWnd) return dynamic_cast<TYourFilesWnd*>(child);
    return nullptr;
}

void TMainFrame::indexCatalogs() {
    if (TFindWnd* find = findWindow()) find->indexCatalogs();
    else if (IdxWindow && !IdxWindow->directory().empty())
        CaughtUp = TFindWnd::startIndexing(madeConcordance(), IdxWindow);
    // One pass for both windows: the files window only follows it.
    if (TYourFilesWnd* files = yourFilesWindow()) files->followPass();
}

search::Concordance& TMainFrame::madeConcordance() {
    if (!Concordance) {
        Concordance = std::make_unique<search::Concordance>();
        Concordance->setOwnFolders(yourfiles::FolderList::load());
    }
    return *Concordance;
}

void TMainFrame::ownFoldersChanged(const std::vector<std::string>& folders) {
    madeConcordance().setOwnFolders(folders);
    indexCatalogs();
}

void TMainFrame::CMFilesFolders(RTMessage) {
    TFilesFoldersCommand::run(*this);
}

void TMainFrame::CMYourFiles(RTMessage) {
    if (TYourFilesWnd* files = yourFilesWindow()) {
        ShowWindow(files->HWindow, SW_RESTORE);
        files->focusFilter(true);
        return;
    }
    auto* files = new TYourFilesWnd(this, madeConcordance(), IdxWindow);
    if (!GetApplicationObject()->MakeWindow(files)) return;
    YourFilesWnd = files->HWindow;
    // Brought up to date as when Find opens: the catalogs and the folders.
    indexCatalogs();
    files->focusFilter(true);
}

void TMainFrame::CMFindAll(RTMessage) {
    if (TFindWnd* find = findWindow()) {
        ShowWindow(find->HWindow, SW_RESTORE);
        indexCatalogs();
        find->focusQuery(true);
        return;
    }
    auto* find = new TFindWnd(this, madeConcordance(), IdxWindow);
    // The pass of the start or of the last rescan has it current already;
    // a Find window opened again later checks the folder anew.
    find->indexOnOpen = !CaughtUp;
    CaughtUp = false;
    if (!GetApplicationObject()->MakeWindow(find)) return;
    FindWnd = find->HWindow;
    find->focusQuery(true);
}

void TMainFrame::CMHelpIndex(RTMessage) {
    openHelp(HELP_INDEX);
}

void TMainFrame::CMHelpTopic(RTMessage msg) {
    // The help file maps each of these commands' numbers to its topic.
    openHelp(HELP_CONTEXT, DWORD(msg.Message - CM_FIRST));
}

void TMainFrame::CMHelpOnHelp(RTMessage) {
    openHelp(HELP_HELPONHELP);
}

void TMainFrame::CMAbout(RTMessage) {
    GetApplicationObject()->ExecDialog(new TStatusDialog(this, "STATUSDIALOG"));
}

void TMainFrame::openHelp(unsigned command, DWORD data) {
    WinHelp(HWindow, kHelpFile, command, data);
}
