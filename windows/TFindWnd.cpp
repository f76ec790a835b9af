/*
 * Searches as the user types and keeps the list, the count and the status line current while the
 * index is written. Typing, a column click and indexing progress lead to refill, which searches at
 * once or, during indexing, asks for background results that resultsTimer collects; both ways end
 * in show. A row number is an index into hits_, so show replaces hits_ and the list's rows
 * together. Opening a row hands openHit a callback that searches again and finds the same entry
 * among the new hits.
 */
#include "TFindWnd.h"
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include "framework/WindowNames.h"
#include "TCatalogWnd.h"
#include "TIdxWindow.h"
#include "windows/HitOpening.h"

namespace {

// The places given in the constructor are provisional; WMSize lays the controls out from these
// same measures.
constexpr int kMargin = 10;
constexpr int kQueryHeight = 24;
constexpr int kStatusHeight = 20;
constexpr DWORD kRefillWhileIndexingMs = 1000;

// The order each column header asks for.
constexpr search::Order kColumnOrder[] = {search::Order::Title, search::Order::File,
                                          search::Order::Catalog, search::Order::Date,
                                          search::Order::Downloads, search::Order::Size};

// The Yours column: how the entry stands among the user's own files.
constexpr const char* kYoursTitle = "Yours";
constexpr const char* kYoursTip =
    "\u2713  you have this file: a file of this name and of the entry's total bytes\n"
    "\u2260  you have a file of this name of another size (often another version)\n"
    "blank  no file of this name in your files folders";

std::string yoursMark(const search::Hit& hit) {
    switch (hit.have) {
    case search::Hit::Have::Same: return "\u2713";
    case search::Hit::Have::OtherSize: return "\u2260";
    case search::Hit::Have::None: break;
    }
    return {};
}

bool sameHits(const std::vector<search::Hit>& a, const std::vector<search::Hit>& b) {
    // A walk of the user's folders changes the marks alone.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const search::Hit& x, const search::Hit& y) {
        // The mark is compared too, or a changed mark on an otherwise equal list would not be
        // redrawn.
        return sameEntry(x, y) && x.have == y.have;
    });
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the Catalog column shows of each hit: its catalog's title, and
// beside a title that two catalogs among the results share, the file name
// that tells them apart.
std::vector<std::string> catalogLabels(const std::vector<search::Hit>& hits) {
    // A set of paths for each title, so many hits from one catalog count once. Two catalogs titled
    // "Games" in a.idx and b.idx become "Games (a.idx)" and "Games (b.idx)".
    std::map<std::string, std::set<std::string>> pathsOfTitle;
    for (const search::Hit& hit : hits) pathsOfTitle[hit.catalogTitle].insert(hit.catalogPath);
    std::vector<std::string> labels;
    labels.reserve(hits.size());
    for (const search::Hit& hit : hits) {
        if (pathsOfTitle[hit.catalogTitle].size() > 1)
            labels.push_back(hit.catalogTitle + " (" + fileNameOf(hit.catalogPath) + ")");
        else
            labels.push_back(hit.catalogTitle);
    }
    return labels;
}

}  // namespace

TFindWnd::TFindWnd(TWindowsObject* parent, search::Concordance& concordance, TIdxWindow* catalogs)
    : TBWindow(parent, "Find"), concordance_(concordance), catalogs_(catalogs), status_(concordance) {
    // Six columns want more room than a child's usual share of the frame.
    RECT area;
    // A parent area of 1000 by 800 gives a window of 900 by 640. Without a usable area the size
    // set by the base class stays.
    if (parent && GetClientRect(parent->HWindow, &area) && area.right > 0 && area.bottom > 0) {
        Attr.W = area.right * 9 / 10;
        Attr.H = area.bottom * 8 / 10;
    }
    query = new TFindQuery(this, queryId, kMargin, kMargin, 200, kQueryHeight);
    query->SetAccessibleName("Words to find");
    status = new TStatic(this, statusId, "", kMargin, kMargin + kQueryHeight + 4, 200, kStatusHeight);
    results = new TFindResults(this, resultsId, kMargin, 2 * kMargin + kQueryHeight + kStatusHeight, 200, 100);
    results->AddColumn("Title", 210);
    results->AddColumn("File", 110);
    results->AddColumn("Catalog", 220);
    results->AddColumn("Date", 90);
    results->AddColumn("Downloads", 90);
    results->AddColumn("Size", 70);
    results->AddColumn(kYoursTitle, 0, kYoursTip);
    results->SetColumnLook(catalogColumn, TListView::LookCutInMiddle);
    results->SetColumnLook(downloadsColumn, TListView::LookNumber);
    results->SetColumnLook(sizeColumn, TListView::LookNumber);
    Respond(WM_TIMER, &TFindWnd::WMTimer);
    Respond(ID_FIRST + queryId, &TFindWnd::QueryNotify);
    Respond(ID_FIRST + resultsId, &TFindWnd::ResultsNotify);
    Respond(WM_OPENRESULT, &TFindWnd::WMOpenResult);
}

void TFindWnd::GetWindowClass(WNDCLASS& wndClass) {
    TBWindow::GetWindowClass(wndClass);
    parts_.setIcon(wndClass);
}

const char* TFindWnd::GetClassName() { return "TFindWnd"; }

void TFindWnd::SetupWindow() {
    TBWindow::SetupWindow();
    parts_.setUpList(results->HWindow);
    // The results are what the window is about: read by its name.
    SetAccessibleName(results->HWindow, "Find");
    // Indexing that was started elsewhere is only followed here, not started a second time.
    if (indexOnOpen) indexCatalogs();
    else if (concordance_.indexing()) follow();
    showStatus();
}

void TFindWnd::follow() {
    // No count of finished work equals -1, so the first poll during indexing sees progress.
    lastDone_ = -1;
    SetTimer(HWindow, pollTimer, pollMs);
}

bool TFindWnd::startIndexing(search::Concordance& concordance, const TIdxWindow* catalogs) {
    if (!catalogs || catalogs->directory().empty()) return false;
    concordance.updateInBackground(catalogs->directory());
    return true;
}

void TFindWnd::indexCatalogs() {
    if (startIndexing(concordance_, catalogs_)) follow();
    showStatus();
}

void TFindWnd::WMTimer(RTMessage msg) {
    if (msg.WParam == resultsTimer) {
        // Empty until the request with this number is finished; the timer then keeps polling.
        std::optional<search::Results> found = concordance_.finishedResults(resultsAwaited_);
        if (!found) return;
        // The wait is ended before show, so that the next indexing poll may ask for a refill
        // again.
        KillTimer(HWindow, resultsTimer);
        resultsAwaited_ = 0;
        show(std::move(*found));
        showStatus();
        return;
    }
    if (msg.WParam == countTimer) {
        if (!status_.poll()) return;
        KillTimer(HWindow, countTimer);
        showStatus();
        return;
    }
    if (msg.WParam != pollTimer) return;
    const search::Status now = concordance_.status();
    if (!now.indexing) {
        KillTimer(HWindow, pollTimer);
        // The last pass over the finished index; indexing has ended, so polling stops with it.
        refill();
    } else if (resultsAwaited_ == 0 && now.done != lastDone_ &&
               GetTickCount() - lastRefill_ >= kRefillWhileIndexingMs) {
        // What is indexed so far is found already; a query over a large
        // index takes a while, so the typing keeps most of the concordance's
        // time, and a search the typing asked for is never interrupted.
        lastDone_ = now.done;
        refill();
    }
    showStatus();
}

void TFindWnd::QueryNotify(RTMessage msg) {
    if (HIWORD(DWORD(msg.LParam)) != EN_CHANGE) return;
    // The note is about an earlier attempt to open a result and goes with the query it belonged
    // to.
    note_.clear();
    refill();
    showStatus();
}

void TFindWnd::ResultsNotify(RTMessage msg) {
    const WORD code = HIWORD(DWORD(msg.LParam));
    if (code == LBN_DBLCLK) {
        openResult(results->GetSelIndex());
    } else if (code == LVN_COLUMNCLICK) {
        const int column = results->ClickedColumn();
        if (column < 0 || column >= int(std::size(kColumnOrder))) return;
        const search::Order order = kColumnOrder[column];
        // A second click on the same header turns the order round; another header starts
        // unreversed.
        reverse_ = order_ == order ? !reverse_ : false;
        order_ = order;
        // Dates, counts and sizes come largest first unless reversed.
        const bool largestFirst =
            order == search::Order::Date || order == search::Order::Downloads || order == search::Order::Size;
        // The first click on Date passes true, largest first, and the second false. For Title it
        // is the other way round.
        results->ShowSortColumn(column, largestFirst != reverse_);
        refill();
        showStatus();
    }
}

void TFindWnd::WMOpenResult(RTMessage) { openResult(results->GetSelIndex()); }

void TFindWnd::refill() {
    // With no indexing under way the search is quick enough to run on the window's own thread.
    if (!concordance_.indexing()) return refillNow();
    // A search of a large index beside a pass costs tens of milliseconds,
    // on a busy machine more: the typing would stall.
    resultsAwaited_ = concordance_.firstResultsInBackground(query->GetText(), order_, reverse_, resultLimit);
    lastRefill_ = GetTickCount();
    if (!SetTimer(HWindow, resultsTimer, resultsPollMs)) refillNow();   // without polls none would be seen
}

void TFindWnd::refillNow() {
    // Dropped first, or late results of an older query could replace the ones shown here.
    dropAwaitedResults();
    show(concordance_.firstResults(query->GetText(), order_, reverse_, resultLimit));
    lastRefill_ = GetTickCount();
}

void TFindWnd::dropAwaitedResults() {
    if (resultsAwaited_ == 0) return;
    KillTimer(HWindow, resultsTimer);
    concordance_.cancelResults();
    resultsAwaited_ = 0;
}

void TFindWnd::show(search::Results found) {
    const std::string text = query->GetText();
    // The count is settled before the comparison of hits below, since the total can change while
    // the first hits stay the same.
    if (!status_.showing(found, text)) {
        KillTimer(HWindow, countTimer);
    } else if (!SetTimer(HWindow, countTimer, countPollMs)) {
        // Without a timer the figure would not be collected, so it is counted here, at the cost of
        // a wait.
        status_.countAtOnce(text, order_, reverse_);
    }
    if (sameHits(found.hits, hits_)) return;   // the selection and the scrolling stay
    hits_ = std::move(found.hits);
    // Labels depend on the whole result set, so they are made anew for each new list and matched
    // to the hits by index.
    const std::vector<std::string> labels = catalogLabels(hits_);
    std::vector<std::vector<std::string>> rows, tips;
    rows.reserve(hits_.size());
    tips.reserve(hits_.size());
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        const search::Hit& hit = hits_[i];
        rows.push_back({hit.title, hit.file, labels[i], hit.date, hit.downloads, hit.bytes, yoursMark(hit)});
        // The catalog's full path is the tip of its column, where the label may be cut in the
        // middle.
        tips.push_back({"", "", hit.catalogPath});
    }
    results->SetRows(rows, tips);
}

void TFindWnd::showStatus() {
    FindStatus::Facts facts;
    facts.directorySet = catalogs_ && !catalogs_->directory().empty();
    facts.index = concordance_.status();
    facts.blankQuery = query->GetText().find_first_not_of(" \t") == std::string::npos;
    facts.shown = hits_.size();
    facts.note = note_;
    status->SetText(status_.line(facts).c_str());
}

void TFindWnd::openResult(int row) {
    if (row < 0 || row >= int(hits_.size())) return;
    // Copied, not referenced: the callback below calls refillNow, which can replace hits_ while
    // the entry is still needed.
    const search::Hit hit = hits_[std::size_t(row)];   // a refill replaces the results
    const std::string note = openHit(hit, concordance_, catalogs_, [&](bool confirmed) {
        // The result is looked for among the new ones here and now.
        refillNow();
        const auto again = std::find_if(hits_.begin(), hits_.end(), [&](const search::Hit& h) { return sameEntry(h, hit); });
        // The list is brought up to date even when not confirmed; false tells openHit that there
        // is no result to go on with.
        if (!confirmed || again == hits_.end()) return false;
        results->SetSelIndex(int(again - hits_.begin()));
        note_.clear();
        showStatus();
        return true;
    }, "The catalog has changed since it was indexed: the results are up to date again");
    // An empty note leaves the status line as it is.
    if (note.empty()) return;
    note_ = note;
    showStatus();
}

void TFindWnd::focusQuery(bool selectText) {
    SetFocus(query->HWindow);
    if (selectText) query->SelectAll();
}

void TFindWnd::focusResults() {
    if (results->GetCount() <= 0) return;
    // A selection made earlier is kept, so coming back from the query does not lose the place.
    if (results->GetSelIndex() < 0) results->SetSelIndex(0);
    SetFocus(results->HWindow);
}

void TFindWnd::WMSize(RTMessage msg) {
    TBWindow::WMSize(msg);
    RECT client;
    GetClientRect(HWindow, &client);
    const int width = std::max(0, client.right - 2 * kMargin);
    const int statusTop = kMargin + kQueryHeight + 4;
    const int resultsTop = statusTop + kStatusHeight + 4;
    MoveWindow(query->HWindow, kMargin, kMargin, width, kQueryHeight, true);
    MoveWindow(status->HWindow, kMargin, statusTop, width, kStatusHeight, true);
    // In a client area of 800 by 600 the results start at 62, 780 wide and 538 high. A window too
    // small gives a size of 0, not a negative one.
    MoveWindow(results->HWindow, kMargin, resultsTop, width, std::max(0, client.bottom - resultsTop), true);
}

void TFindWnd::WMActivate(RTMessage msg) {
    TBWindow::WMActivate(msg);
    if (msg.WParam == WA_INACTIVE) return;
    // Back where the user was: the results keep the focus they had.
    if (GetFocus() != results->HWindow) SetFocus(query->HWindow);
}
