#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "framework/TMDIFrame.h"

namespace search { class Concordance; }

class TStatusDialog;
class TIdxWindow;
class TFindWnd;
class TYourFilesWnd;

// The main window: a multiple-document frame with the program's menu. It starts
// the program (timer, splash, index window), answers the menu, and is the only
// maker of catalog and detail windows, which children ask for by posting.
class TMainFrame : public TMDIFrame {
public:
    explicit TMainFrame(const char* title);
    ~TMainFrame() override;

    void GetWindowClass(WNDCLASS& wndClass) override;
    void SetupWindow() override;
    // Serves the queue at each whole second for the given number of seconds,
    // with one more pass at the end, and every 50 ms in between; returns
    // early once the splash has gone.
    virtual void WaitSplash(std::int16_t seconds);

    TIdxWindow* indexWindow() const { return IdxWindow; }
    // The Find window while it is open, else null.
    TFindWnd* findWindow() const;
    // The Your files window while it is open, else null.
    TYourFilesWnd* yourFilesWindow() const;
    // The full-text search behind the Find window, made once the list of
    // catalogs is read (or when a window that searches first opens without one).
    search::Concordance* concordance() const { return Concordance.get(); }
    // The folders of the user's files changed: the concordance walks them now.
    void ownFoldersChanged(const std::vector<std::string>& folders);
    HWND splashHandle() const { return SplashWindow; }

    void WMShowSplash(RTMessage msg);    // WM_SHOWSPLASH
    void WMOpenCatalog(RTMessage msg);   // WM_OPENCATALOG
    void WMOpenEntry(RTMessage msg);     // WM_OPENENTRY
    void WMFrontNamed(RTMessage msg);
    void WMTimer(RTMessage msg);
    void CMExit(RTMessage msg);              // 8001
    void CMCatalogsDirectory(RTMessage msg); // 8008
    void CMFindAll(RTMessage msg);           // 8010
    void CMFilesFolders(RTMessage msg);      // 8011
    void CMYourFiles(RTMessage msg);         // 8020
    void CMShowIndex(RTMessage msg);         // 1010
    void CMHelpIndex(RTMessage msg);         // 901
    void CMHelpTopic(RTMessage msg);         // 902, 903, 904: Keys, Menu commands, How to...
    void CMHelpOnHelp(RTMessage msg);        // 905
    void CMAbout(RTMessage msg);             // 999

private:
    void openHelp(unsigned command, DWORD data = 0);
    // Brings the search index up to date with the catalogs directory in the
    // background, followed by the Find window when it is open.
    void indexCatalogs();
    void openNamedCatalogs();
    // The concordance, made on first use with the folders of the user's files.
    search::Concordance& madeConcordance();
    // What the detail window tells of the user's copy of its entry's file.
    void tellOwnCopy(HWND detail);

    // Only until the splash exists: the layer deletes a modeless dialog when it
    // closes itself, so from then on the splash is followed by its handle.
    TStatusDialog* Splash = nullptr;
    HWND SplashWindow = 0;
    TIdxWindow* IdxWindow = nullptr;   // the one index window; never cleared
    std::unique_ptr<search::Concordance> Concordance;
    HWND FindWnd = 0;                  // the Find window, followed by its handle
    HWND YourFilesWnd = 0;             // the Your files window, likewise
    bool CaughtUp = false;             // a pass for the directory listed was started since Find last opened
    // A box or dialog of the first scan serves the queue while set-up is still
    // running; the splash must wait until set-up is over.
    bool SettingUp = false;
    bool SplashDeferred = false;
    HWND NamedWindow = 0;   // the window of the last catalog named at start
};

constexpr int CM_EXIT = 8001;
constexpr int CM_CATALOGSDIRECTORY = 8008;
constexpr int CM_FINDALL = 8010;
constexpr int CM_FILESFOLDERS = 8011;
constexpr int CM_YOURFILES = 8020;
constexpr int CM_SHOWINDEX = 1010;
constexpr int CM_HELPINDEX = 901;
constexpr int CM_HELPKEYBOARD = 902;
constexpr int CM_HELPCOMMANDS = 903;
constexpr int CM_HELPPROCEDURES = 904;
constexpr int CM_HELPONHELP = 905;
constexpr int CM_ABOUT = 999;
