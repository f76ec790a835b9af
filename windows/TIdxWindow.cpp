/*
 * Scans a directory for catalogs, lists their titles and has the frame open the chosen one. A scan
 * passes candidate names through examine and puts each accepted title into the list box and a
 * TCatalog for it into catalogs. Opening looks for an existing window first; otherwise it leaves
 * the choice in handover::currentCatalog and posts WM_OPENCATALOG to the frame.
 * TCatalogWnd::requested marks that request as pending, so that a second one is held back. Both
 * owned lists are emptied through discardCatalogs, which also clears these shared pointers.
 */
#include "TIdxWindow.h"
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "framework/TApplication.h"
#include "catalog/CatalogDirectory.h"
#include "catalog/CatalogHeader.h"
#include "catalog/CatalogsDirectorySetting.h"
#include "support/FileOf.h"
#include "support/HomePath.h"
#include "HandOver.h"
#include "ListPlacement.h"
#include "SelectedItem.h"
#include "TCatalogWnd.h"
#include "TErrorDialog.h"

TIdxWindow::TIdxWindow(TWindowsObject* parent, const char* title) : TBWindow(parent, title) {
    RECT client;   // the window does not exist yet; its first WM_SIZE places the list
    GetClientRect(HWindow, &client);
    const RECT r = listPlacement(client);
    list = new TIdxListBox(this, listId, r.left, r.top, r.right - r.left, r.bottom - r.top);
    Respond(ID_FIRST + listId, &TIdxWindow::ListNotify);
    Respond(WM_OPENCATALOG, &TIdxWindow::WMOpenCatalog);
    Respond(WM_RESCAN, &TIdxWindow::WMRescan);
}

TIdxWindow::~TIdxWindow() {
    // Windows still showing one of these catalogs are destroyed along with it.
    discardCatalogs(catalogs);
    discardCatalogs(named);
}

void TIdxWindow::GetWindowClass(WNDCLASS& wndClass) {
    TBWindow::GetWindowClass(wndClass);
    parts_.setIcon(wndClass);
}

const char* TIdxWindow::GetClassName() { return "TIdxWindow"; }

void TIdxWindow::SetupWindow() {
    TBWindow::SetupWindow();
    parts_.setUpList(list->HWindow);
    collectCatalogs();
}

void TIdxWindow::collectCatalogs() {
    const std::string dirText = catalogsetting::catalogsDirectory();
    // Returns before anything is cleared, so the previous list and its catalogs stay as they were.
    if (dirText.empty()) {
        BWCCMessageBox(HWindow, "No catalog directory is defined yet", "Collecting catalogs",
                       MB_ICONINFORMATION | MB_OK);
        return;
    }
    // The directory text is a prefix: a file name goes straight after it.
    const std::string dir = expandHome(dirText);
    const std::vector<std::string> names = catalogdir::candidates(dir);

    // The list box and catalogs are emptied together, because selectedItem works from both. Open
    // windows of the old catalogs are destroyed on the way.
    list->ClearList();
    discardCatalogs(catalogs);
    directory_ = dir;

    for (const std::string& name : names) {
        // A directory text of "/srv/cat/" and the name "games" give "/srv/cat/games"; without the
        // last slash they would give "/srv/catgames".
        const std::string path = dir + name;
        std::string title;
        const Examined found = examine(path, name, Named::byScan, title);
        // A file that cannot be opened ends the whole scan, keeping the catalogs listed so far;
        // one without a header is reported and skipped.
        if (found == Examined::cannotOpen) {
            reportUnopened(name);
            return;
        }
        if (found == Examined::noHeader) {
            reportNoLayout(path);
            continue;
        }
        list->AddString(title.c_str());
        catalogs.insert(new TCatalog(title.c_str(), path.c_str()));
    }
}

TCatalog* TIdxWindow::catalogForNamedFile(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Makes the name absolute and resolves "." and ".." as text: "../cat/games" named from
    // "/srv/work" becomes "/srv/cat/games".
    const std::string path = fs::absolute(fs::path(expandHome(fileName)), error).lexically_normal().string();
    // The scan's own catalog of that file, if it listed it; else one named before.
    for (OwnList<TCatalog>* kept : {&catalogs, &named}) {
        for (kept->tofirst(); !kept->offright(); kept->toright()) {
            TCatalog* known = kept->item();
            // Compares the files themselves and not the path texts, so a link to a known catalog
            // finds it too. With error passed in, a file that is gone counts as no match instead
            // of throwing.
            if (fs::equivalent(fs::path(known->fileName()), fs::path(path), error)) return known;
        }
    }
    const std::string name = fs::path(path).filename().string();
    std::string title;
    const Examined found = examine(path, name, Named::byUser, title);
    if (found == Examined::cannotOpen) {
        reportUnopened(name);
        return nullptr;
    }
    if (found == Examined::noHeader) {
        reportNoLayout(path);
        return nullptr;
    }
    auto* catalog = new TCatalog(title.c_str(), path.c_str());
    named.insert(catalog);
    return catalog;
}

TIdxWindow::Examined TIdxWindow::examine(const std::string& path, const std::string& name, Named named,
                                         std::string& title) {
    // Only a regular file is a catalog; a folder opens, but reads as nothing.
    // What the scan found may have changed since: the open file is asked
    // again, which costs no second walk along the path.
    FileOf<char> reader(path.c_str());
    std::error_code error;
    // When the check fails the reader stays closed, and the test below turns that into cannotOpen.
    if (named == Named::byScan || std::filesystem::is_regular_file(path, error)) reader.open("r");
    struct stat opened;
    // The order matters: handle() is used only once the reader is known to be open, and opened is
    // read only after fstat has filled it.
    if (!reader.isopen() || fstat(reader.handle(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        reader.close();
        return Examined::cannotOpen;
    }
    std::optional<std::string> known = catalogheader::readTitle(reader, name);
    if (!known) return Examined::noHeader;
    // Written only on success; both callers use the title only after Examined::catalog.
    title = std::move(*known);
    return Examined::catalog;
}

void TIdxWindow::reportUnopened(const std::string& name) {
    const std::string text = "Problems opening file: " + name;
    BWCCMessageBox(HWindow, text.c_str(), "Collecting available catalogs", MB_ICONSTOP | MB_OK);
}

void TIdxWindow::reportNoLayout(const std::string& path) {
    const std::string text = path + ", does not have a valid layout";
    GetApplicationObject()->ExecDialog(new TErrorDialog(this, "Collecting catalogs", text.c_str()));
}

void TIdxWindow::openSelectedCatalog() {
    openCatalog(selectedItem(*list, catalogs));
}

// Tries three things in order: the window the catalog already has, a TCatalogWnd made for it that
// has not opened it yet, and a new request to the frame. True means that a window for the catalog
// exists or has been asked for; false means a null catalog, a pending request for another catalog,
// or a failed post.
bool TIdxWindow::openCatalog(TCatalog* chosen) {
    if (!chosen) return false;

    if (chosen->window()) {
        ShowWindow(chosen->window(), SW_RESTORE);
        return true;
    }
    // Its window may exist already without having opened the catalog yet.
    if (TCatalogWnd* shown = TCatalogWnd::windowFor(chosen)) {
        // Without a handle there is nothing to restore yet, but the window is on its way and no
        // second request is needed.
        if (shown->HWindow) ShowWindow(shown->HWindow, SW_RESTORE);
        return true;
    }
    // The frame has not taken the last request yet: a second one would make
    // a second window (the slot is read when the frame gets to it).
    if (TCatalogWnd::requested) return TCatalogWnd::requested == chosen;

    // The message carries no catalog, so the slot is filled before the post. The request is marked
    // only after a successful post; marked earlier, a failed post would hold back later requests.
    handover::currentCatalog = chosen;
    if (!PostMessage(handover::frameWindow, WM_OPENCATALOG, 0, 0)) return false;
    TCatalogWnd::requested = chosen;
    return true;
}

TCatalog* TIdxWindow::catalogOfFile(const std::string& path) {
    // Compares the path as text, unlike catalogForNamedFile, so it must be spelled as the scan
    // built it: directory prefix plus name. The search moves the list's own cursor.
    for (catalogs.tofirst(); !catalogs.offright(); catalogs.toright())
        if (path == catalogs.item()->fileName()) return catalogs.item();
    return nullptr;
}

void TIdxWindow::discardCatalogs(OwnList<TCatalog>& which) {
    // Starts again from the first catalog each time, since the list shrinks with every round.
    while (which.count() != 0) {
        which.tofirst();
        TCatalog* catalog = which.item();
        HWND window = catalog->window();
        // A window that has not opened its catalog yet is not known to the catalog, so TCatalogWnd
        // is asked for it.
        if (!window) {
            if (TCatalogWnd* shown = TCatalogWnd::windowFor(catalog)) window = shown->HWindow;
        }
        // The window goes before the catalog it shows is closed and deleted.
        if (window) DestroyWindow(window);
        catalog->close();
        // Nothing may later find a catalog that is gone.
        if (handover::currentCatalog == catalog) handover::currentCatalog = nullptr;
        if (TCatalogWnd::requested == catalog) TCatalogWnd::requested = nullptr;
        TCatalogWnd::forgetRequest(catalog);
        which.remove();
        delete catalog;
    }
}

void TIdxWindow::WMSize(RTMessage msg) {
    TBWindow::WMSize(msg);
    placeList(HWindow, list->HWindow);
}

void TIdxWindow::WMActivate(RTMessage msg) {
    TBWindow::WMActivate(msg);
    // Puts the keyboard on the list at each activation, so that Enter reaches its key handler
    // without a click.
    if (msg.WParam != WA_INACTIVE) SetFocus(list->HWindow);
}

// The base class is not called, so the window and the catalogs it owns live on.
void TIdxWindow::WMClose(RTMessage) { ShowWindow(HWindow, SW_MINIMIZE); }

void TIdxWindow::ListNotify(RTMessage msg) {
    // The notification code is in the high word of LParam; codes other than a double click are
    // ignored.
    if (HIWORD(DWORD(msg.LParam)) == LBN_DBLCLK) openSelectedCatalog();
}

void TIdxWindow::WMOpenCatalog(RTMessage) { openSelectedCatalog(); }

void TIdxWindow::WMRescan(RTMessage) {
    collectCatalogs();
    // Called after the scan so that it finds the new catalogs, and also when the scan ended early.
    // It may be unset.
    if (rescanned) rescanned();
}
