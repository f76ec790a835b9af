#pragma once
#include <string>
#include <vector>
#include "framework/TBWindow.h"
#include "framework/TStatic.h"
#include "search/Concordance.h"
#include "DocumentParts.h"
#include "TYourFilesFilter.h"
#include "TYourFilesList.h"
#include "YourFilesRows.h"

class TIdxWindow;

// The Your files window: the files of the user's folders with what the
// catalogs say of them, a row for each entry that describes a file and one
// for a file no catalog knows; typing filters by name, and a row opens its
// entry's detail window as a Find result does. The concordance walks the
// folders in its passes; the window follows a pass by polling and never
// waits for it.
class TYourFilesWnd : public TBWindow {
public:
    static constexpr int filterId = 8050;
    static constexpr int statusId = 8051;
    static constexpr int listId = 8052;
    static constexpr UINT pollTimer = 1;
    static constexpr UINT pollMs = 250;
    static constexpr long fileLimit = 500;   // as many as Find lists: a keystroke stays short
    // The list to its window, on Enter: open the selected row's entry.
    static constexpr UINT WM_OPENROW = WM_USER + 111;

    TYourFilesWnd(TWindowsObject* parent, search::Concordance& concordance, TIdxWindow* catalogs);

    void GetWindowClass(WNDCLASS& wndClass) override;
    const char* GetClassName() override;   // "TYourFilesWnd"
    void SetupWindow() override;

    void WMSize(RTMessage msg) override;
    void WMActivate(RTMessage msg) override;
    void WMTimer(RTMessage msg);
    void FilterNotify(RTMessage msg);
    void ListNotify(RTMessage msg);
    void WMOpenRow(RTMessage msg);

    // A pass of the concordance has started: the list follows it.
    void followPass();
    void focusFilter(bool selectText);
    void focusList();
    // Opens the entry of that row of the list; a row of an unknown file opens nothing.
    void openRow(int row);

    const std::vector<YourFilesRow>& rows() const { return rows_; }
    std::string statusText() const { return status->GetText(); }

    TYourFilesFilter* filter;
    TStatic* status;
    TYourFilesList* list;

private:
    void refill();
    void showStatus();

    search::Concordance& concordance_;
    TIdxWindow* catalogs_;
    DocumentParts parts_{"ICO_CATIDX", 0};
    std::vector<YourFilesRow> rows_;
    std::size_t files_ = 0;     // files listed (rows may be more)
    bool foldersSet_ = false;
    DWORD lastRefill_ = 0;
    std::string note_;          // what the last attempt to open a row met, until the next filter
};
