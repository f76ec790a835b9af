#pragma once
#include "framework/TBWindow.h"
#include "catalog/TCatalog.h"
#include "DocumentParts.h"
#include "EntryRequest.h"
#include "ProgressBox.h"
#include "TCatalogListBox.h"

// A window that shows one open catalog: it has the catalog build its entries
// under the progress box, lists their titles, opens a chosen entry in a detail
// window, hides and shows the detail windows of its catalog with itself, and
// closes the catalog when it goes.
class TCatalogWnd : public TBWindow {
public:
    static constexpr int listId = 8009;

    TCatalogWnd(TWindowsObject* parent, TCatalog* catalog);
    ~TCatalogWnd() override;

    void GetWindowClass(WNDCLASS& wndClass) override;
    const char* GetClassName() override;   // "TCatalogWnd"
    void SetupWindow() override;

    void WMSize(RTMessage msg) override;
    void WMActivate(RTMessage msg) override;   // the list takes the keyboard focus
    void WMClose(RTMessage msg) override;
    void WMDestroy(RTMessage msg) override;
    void WMBuildIndex(RTMessage msg);
    void ListNotify(RTMessage msg);
    void WMOpenEntry(RTMessage msg);

    TCatalog* catalog;       // not owned; null once the window has closed it
    TCatalogListBox* list;

    // The catalog asked of the frame whose window has not been constructed yet.
    static TCatalog* requested;
    // The window that shows the catalog, from its construction until it closes
    // the catalog (the catalog itself learns its window only when it opens).
    static TCatalogWnd* windowFor(const TCatalog* catalog);

    // The road of a search result: the catalog's window, once it has built
    // the entries, comes back, selects the entry's line and opens the entry
    // as Enter does. True when the window has taken the request: at once when
    // it is built, else when its build ends (the caller has the catalog's
    // window opened). A new request for the catalog replaces the one waiting.
    static bool showEntry(TCatalog* catalog, const EntryRequest& request);
    // Forgets a request waiting for a catalog that is about to go.
    static void forgetRequest(const TCatalog* catalog);

    // Opens the entry's detail window through the frame, or brings it back.
    void openEntry(CatalogEntry* entry);

    HFONT font() const { return parts_.font(); }
    const ProgressBox& progress() const { return progress_; }

private:
    void closeCatalog();
    void showRequested(const EntryRequest& request);

    bool built_ = false;     // the entries are listed

    DocumentParts parts_{"ICO_CATALOG", 0};
    ProgressBox progress_;
};
