#pragma once
#include <string>
#include <vector>
#include "framework/TBWindow.h"
#include "framework/TStatic.h"
#include "search/Concordance.h"
#include "DocumentParts.h"
#include "FindStatus.h"
#include "TFindQuery.h"
#include "TFindResults.h"

class TIdxWindow;

// The one Find window: a query over every entry of every catalog, its
// results as the user types, and the road from a result to its entry's
// detail window through the entry's catalog window. The concordance is brought up
// to date in the background when the window opens and after each rescan;
// the window polls it meanwhile and never waits for it. The list is filled
// with the first results at once; when counting every match takes a pass of
// its own, the concordance counts on its thread and the window polls for the
// figure, which the next query makes obsolete. While the concordance is
// written a search of a large index takes long: the results themselves come
// from the concordance's thread then, polled for as the count is, and a
// result of an older query is never shown.
class TFindWnd : public TBWindow {
public:
    static constexpr int queryId = 8030;
    static constexpr int statusId = 8031;
    static constexpr int resultsId = 8032;
    // The results' columns: Title, File, Catalog, Date, Downloads, Size.
    static constexpr int catalogColumn = 2;
    static constexpr int downloadsColumn = 4;
    static constexpr int sizeColumn = 5;
    static constexpr UINT pollTimer = 1;
    static constexpr UINT pollMs = 150;
    static constexpr UINT countTimer = 2;
    static constexpr UINT countPollMs = 25;
    static constexpr UINT resultsTimer = 3;
    static constexpr UINT resultsPollMs = 10;
    static constexpr long resultLimit = 500;
    // The results list to its window, on Enter: open the selected result.
    static constexpr UINT WM_OPENRESULT = WM_USER + 110;

    // The index window is where the catalogs of the results are found.
    TFindWnd(TWindowsObject* parent, search::Concordance& concordance, TIdxWindow* catalogs);

    void GetWindowClass(WNDCLASS& wndClass) override;
    const char* GetClassName() override;   // "TFindWnd"
    void SetupWindow() override;

    void WMSize(RTMessage msg) override;
    void WMActivate(RTMessage msg) override;
    void WMTimer(RTMessage msg);
    void QueryNotify(RTMessage msg);
    void ResultsNotify(RTMessage msg);
    void WMOpenResult(RTMessage msg);

    // The keyboard focus to the query (its text selected when asked), or to
    // the results (the first one selected when none is).
    void focusQuery(bool selectText);
    void focusResults();
    // Brings the concordance up to date with the catalogs directory, in the
    // background, and follows it on the status line.
    void indexCatalogs();
    // False: the concordance is brought up to date already (or on its way),
    // and the window only follows it when it opens.
    bool indexOnOpen = true;
    // The same without a window to follow it; false when no catalogs
    // directory is set.
    static bool startIndexing(search::Concordance& concordance, const TIdxWindow* catalogs);
    // Opens the result of that row of the results list.
    void openResult(int row);

    const std::vector<search::Hit>& hits() const { return hits_; }
    // The count the status line waits for (0: none).
    std::uint64_t countAwaited() const { return status_.awaited(); }
    // The results the list waits for (0: none).
    std::uint64_t resultsAwaited() const { return resultsAwaited_; }
    std::string statusText() const { return status->GetText(); }

    TFindQuery* query;
    TStatic* status;
    TFindResults* results;

private:
    void follow();
    // The list searched anew: apart from the window's thread while the
    // concordance is written, else at once.
    void refill();
    void refillNow();
    void dropAwaitedResults();
    void show(search::Results found);
    void showStatus();

    search::Concordance& concordance_;
    TIdxWindow* catalogs_;
    DocumentParts parts_{"ICO_CATIDX", 0};
    std::vector<search::Hit> hits_;
    FindStatus status_;
    search::Order order_ = search::Order::Relevance;
    bool reverse_ = false;
    int lastDone_ = -1;
    DWORD lastRefill_ = 0;
    std::uint64_t resultsAwaited_ = 0;
    std::string note_;   // what the last attempt to open a result met, until the next query
};
