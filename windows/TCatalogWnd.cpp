#include "TCatalogWnd.h"
#include <map>
#include <string>
#include <vector>
#include "framework/TApplication.h"
#include "framework/TDialog.h"
#include "HandOver.h"
#include "ListPlacement.h"
#include "SelectedItem.h"
#include "TDetailWnd.h"

TCatalog* TCatalogWnd::requested = nullptr;

namespace {
std::map<const TCatalog*, TCatalogWnd*>& shown() {
    static std::map<const TCatalog*, TCatalogWnd*> windows;
    return windows;
}
// The entries' titles gathered for the list while the build makes the
// entries: each title's length is known then, and the titles are put in the
// list's order while the build goes on.
class TitleGatherer : public EntryListener {
public:
    void entryMade(const CatalogEntry&, std::string_view title) override { titles.add(title); }
    LineBatch titles{LineBatch::Order::Sorted};
};

// Search results waiting for their catalog's window to build its entries.
std::map<const TCatalog*, EntryRequest>& waiting() {
    static std::map<const TCatalog*, EntryRequest> requests;
    return requests;
}
}  // namespace

TCatalogWnd* TCatalogWnd::windowFor(const TCatalog* catalog) {
    auto it = shown().find(catalog);
    return it == shown().end() ? nullptr : it->second;
}

TCatalogWnd::TCatalogWnd(TWindowsObject* parent, TCatalog* toShow)
    : TBWindow(parent, ""), catalog(toShow) {
    RECT client;   // the window does not exist yet; its first WM_SIZE places the list
    GetClientRect(HWindow, &client);
    const RECT r = listPlacement(client);
    list = new TCatalogListBox(this, listId, r.left, r.top, r.right - r.left, r.bottom - r.top);

    if (toShow && requested == toShow) requested = nullptr;   // the frame took the request
    if (toShow) {
        // One window per catalog: a second one would build the entries twice.
        if (TCatalogWnd* other = windowFor(toShow)) {
            parts_.shownElsewhere(other->HWindow);
            catalog = nullptr;
        } else {
            shown()[toShow] = this;
        }
    }

    Respond(WM_BUILDINDEX, &TCatalogWnd::WMBuildIndex);
    Respond(ID_FIRST + listId, &TCatalogWnd::ListNotify);
    Respond(WM_OPENENTRY, &TCatalogWnd::WMOpenEntry);
}

TCatalogWnd::~TCatalogWnd() { closeCatalog(); }

void TCatalogWnd::GetWindowClass(WNDCLASS& wndClass) {
    TBWindow::GetWindowClass(wndClass);
    parts_.setIcon(wndClass);
}

const char* TCatalogWnd::GetClassName() { return "TCatalogWnd"; }

void TCatalogWnd::SetupWindow() {
    TBWindow::SetupWindow();
    if (!catalog) {
        // Nothing to show: the catalog is shown elsewhere or was discarded.
        parts_.giveWay(HWindow, false);
        return;
    }
    PostMessage(HWindow, WM_BUILDINDEX, 0, 0);
    SetCaption(catalog->title());
    parts_.setUpList(list->HWindow);
}

void TCatalogWnd::WMBuildIndex(RTMessage) {
    list->ClearList();
    if (!catalog) return;

    TDialog* box = new TDialog(this, "DLG_BLDINDEX");
    if (!GetApplicationObject()->MakeWindow(box)) return;
    const HWND boxWindow = box->HWindow;
    ShowWindow(boxWindow, SW_SHOWNORMAL);
    EnableWindow(HWindow, false);
    // The build does not return to the message loop: the window and the box
    // are drawn now, before the first entry, or not until it is over.
    UpdateWindow(HWindow);
    UpdateWindow(boxWindow);

    progress_.attach(boxWindow);
    TitleGatherer gathered;
    const bool opened = catalog->open(HWindow, &progress_, &gathered);
    progress_.flush();
    if (!IsWindow(HWindow) || !catalog) return;   // gone while a message box was up

    if (!opened) {
        BWCCMessageBox(HWindow, "Open failure on selected catalog", "Open catalog file",
                       MB_ICONSTOP | MB_OK);
        EnableWindow(list->HWindow, false);
        SetCaption("Error opening the catalog");
    } else {
        // The list reads the titles where the entries keep them: it is
        // cleared before the catalog's close discards them.
        list->AddLines(gathered.titles);
    }
    EnableWindow(HWindow, true);
    PostMessage(boxWindow, WM_CLOSE, 0, 0);

    built_ = opened;
    auto request = waiting().find(catalog);
    if (request == waiting().end()) return;
    const EntryRequest taken = request->second;
    waiting().erase(request);
    if (opened) showRequested(taken);
}

bool TCatalogWnd::showEntry(TCatalog* catalog, const EntryRequest& request) {
    if (!catalog) return false;
    TCatalogWnd* window = windowFor(catalog);
    if (window && window->built_ && window->catalog == catalog) {
        waiting().erase(catalog);
        window->showRequested(request);
        return true;
    }
    waiting()[catalog] = request;
    return true;
}

void TCatalogWnd::forgetRequest(const TCatalog* catalog) { waiting().erase(catalog); }

void TCatalogWnd::showRequested(const EntryRequest& request) {
    if (!catalog) return;
    CatalogEntry* entry = entryFor(catalog->entries(), request);
    ShowWindow(HWindow, SW_RESTORE);
    if (!entry) {
        // The window holds the entries the file had when it opened.
        BWCCMessageBox(HWindow,
                       "The catalog file has changed since this window opened it: close the "
                       "window and open the result again",
                       "Find in all catalogs", MB_ICONINFORMATION | MB_OK);
        return;
    }
    // Lines with equal titles cannot be told apart; the entry itself is the
    // one the result names.
    for (int i = 0, n = list->GetCount(); i < n; ++i) {
        const int length = list->GetStringLen(i);
        if (length < 0) continue;
        std::string text(std::size_t(length), '\0');
        list->GetString(i, text.data(), length + 1);
        if (text == entry->title()) {
            list->SetSelIndex(i);
            break;
        }
    }
    openEntry(entry);
}

void TCatalogWnd::ListNotify(RTMessage msg) {
    if (HIWORD(DWORD(msg.LParam)) == LBN_DBLCLK) SendMessage(HWindow, WM_OPENENTRY, 0, 0);
}

void TCatalogWnd::WMOpenEntry(RTMessage) {
    if (!catalog) return;
    openEntry(selectedItem(*list, catalog->entries()));
}

void TCatalogWnd::openEntry(CatalogEntry* chosen) {
    if (!chosen) return;

    if (HWND detail = chosen->detailWindow()) {
        ShowWindow(detail, SW_RESTORE);
        SetFocus(detail);
        return;
    }
    // The frame has not taken the last request yet: a second one would make
    // a second window (the slot is read when the frame gets to it).
    if (TDetailWnd::requested) return;

    handover::currentEntry = chosen;
    if (PostMessage(handover::frameWindow, WM_OPENENTRY, 0, 0)) TDetailWnd::requested = chosen;
}

void TCatalogWnd::WMSize(RTMessage msg) {
    TBWindow::WMSize(msg);
    if (catalog) {
        // Showing or hiding a window can bring another size message to this
        // one, whose walk would move the cursor under this walk: collect first.
        std::vector<HWND> details;
        OwnList<CatalogEntry>& entries = catalog->entries();
        entries.tofirst();
        for (auto n = entries.count(); n > 0; --n) {
            if (HWND detail = entries.item()->detailWindow()) details.push_back(detail);
            entries.toright();
        }
        const int state = msg.WParam == SIZE_MINIMIZED ? SW_HIDE : SW_SHOW;
        for (HWND detail : details) ShowWindow(detail, state);
    }
    placeList(HWindow, list->HWindow);
}

void TCatalogWnd::WMActivate(RTMessage msg) {
    TBWindow::WMActivate(msg);
    // However the window became active, the keys go to the titles at once.
    if (msg.WParam != WA_INACTIVE) SetFocus(list->HWindow);
}

void TCatalogWnd::WMClose(RTMessage msg) {
    closeCatalog();
    TBWindow::WMClose(msg);
}

void TCatalogWnd::WMDestroy(RTMessage msg) {
    // The object outlives its window until the framework deletes it; the
    // catalog may be gone by then (a rescan destroys the window, then the catalog).
    closeCatalog();
    TBWindow::WMDestroy(msg);
}

void TCatalogWnd::closeCatalog() {
    if (!catalog) return;
    // A request for one of its entries that the frame has not taken yet must
    // not reach an entry that close() is about to destroy.
    if (handover::currentEntry || TDetailWnd::requested) {
        OwnList<CatalogEntry>& entries = catalog->entries();
        for (entries.tofirst(); !entries.offright(); entries.toright()) {
            CatalogEntry* entry = entries.item();
            if (handover::currentEntry == entry) handover::currentEntry = nullptr;
            if (TDetailWnd::requested == entry) TDetailWnd::requested = nullptr;
        }
    }
    waiting().erase(catalog);
    built_ = false;
    list->ClearList();   // its lines are the entries' titles
    catalog->close();
    auto it = shown().find(catalog);
    if (it != shown().end() && it->second == this) shown().erase(it);
    catalog = nullptr;
}
