#include "TFindWnd.h"
#include <optional>
#include <utility>
#include "TCatalogWnd.h"
#include "TIdxWindow.h"

namespace {

constexpr int kMargin = 10;
constexpr int kQueryHeight = 24;
constexpr int kStatusHeight = 20;
constexpr DWORD kRefillWhileIndexingMs = 1000;

// "1 234 567": groups of three digits with a space between them.
std::string grouped(long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

std::string counted(long n, const char* one, const char* many) {
    return grouped(n) + " " + (n == 1 ? one : many);
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The order each column header asks for.
constexpr search::Order kColumnOrder[] = {search::Order::Title, search::Order::File,
                                          search::Order::Catalog, search::Order::Date,
                                          search::Order::Downloads, search::Order::Size};

bool sameHits(const std::vector<search::Hit>& a, const std::vector<search::Hit>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].catalogPath != b[i].catalogPath || a[i].place != b[i].place || a[i].title != b[i].title ||
            a[i].file != b[i].file)
            return false;
    return true;
}

}  // namespace

TFindWnd::TFindWnd(TWindowsObject* parent, search::SearchIndex& index, TIdxWindow* catalogs)
    : TBWindow(parent, "Find"), index_(index), catalogs_(catalogs) {
    // Six columns want more room than a child's usual share of the frame.
    RECT area;
    if (parent && GetClientRect(parent->HWindow, &area) && area.right > 0 && area.bottom > 0) {
        Attr.W = area.right * 9 / 10;
        Attr.H = area.bottom * 8 / 10;
    }
    query = new TFindQuery(this, queryId, kMargin, kMargin, 200, kQueryHeight);
    query->SetAccessibleName("Words to find");
    status = new TStatic(this, statusId, "", kMargin, kMargin + kQueryHeight + 4, 200, kStatusHeight);
    results = new TFindResults(this, resultsId, kMargin, 2 * kMargin + kQueryHeight + kStatusHeight, 200, 100);
    results->AddColumn("Title", 300);
    results->AddColumn("File", 110);
    results->AddColumn("Catalog", 190);
    results->AddColumn("Date", 90);
    results->AddColumn("Downloads", 90);
    results->AddColumn("Size", 0);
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
    indexCatalogs();
    showStatus();
}

void TFindWnd::indexCatalogs() {
    if (!catalogs_ || catalogs_->directory().empty()) {
        showStatus();
        return;
    }
    index_.updateInBackground(catalogs_->directory());
    lastDone_ = -1;
    SetTimer(HWindow, pollTimer, pollMs);
    showStatus();
}

void TFindWnd::WMTimer(RTMessage msg) {
    if (msg.WParam == countTimer) {
        const std::optional<search::MatchCount> count = index_.finishedCount(countTicket_);
        if (!count) return;
        KillTimer(HWindow, countTimer);
        countTicket_ = 0;
        counted_ = true;
        total_ = count->total;
        inCatalogs_ = count->catalogs;
        countError_ = count->error;
        showStatus();
        return;
    }
    if (msg.WParam != pollTimer) return;
    const search::Status now = index_.status();
    if (!now.indexing) {
        KillTimer(HWindow, pollTimer);
        refill();
    } else if (now.done != lastDone_ && GetTickCount() - lastRefill_ >= kRefillWhileIndexingMs) {
        // What is indexed so far is found already; a query over a large
        // index takes a while, so the typing keeps most of the time.
        lastDone_ = now.done;
        refill();
    }
    showStatus();
}

void TFindWnd::QueryNotify(RTMessage msg) {
    if (HIWORD(DWORD(msg.LParam)) != EN_CHANGE) return;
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
        reverse_ = order_ == order ? !reverse_ : false;
        order_ = order;
        // Dates, counts and sizes come largest first unless reversed.
        const bool largestFirst =
            order == search::Order::Date || order == search::Order::Downloads || order == search::Order::Size;
        results->ShowSortColumn(column, largestFirst != reverse_);
        refill();
        showStatus();
    }
}

void TFindWnd::WMOpenResult(RTMessage) { openResult(results->GetSelIndex()); }

void TFindWnd::refill() {
    show(index_.firstResults(query->GetText(), order_, reverse_, resultLimit));
    lastRefill_ = GetTickCount();
}

void TFindWnd::show(search::Results found) {
    total_ = found.total;
    inCatalogs_ = found.catalogs;
    counted_ = found.counted;
    countError_.clear();
    if (counted_) {
        // An older count is of no use any more.
        if (countTicket_ != 0) index_.cancelCount();
        countTicket_ = 0;
        KillTimer(HWindow, countTimer);
    } else {
        countLater();
    }
    if (sameHits(found.hits, hits_)) return;   // the selection and the scrolling stay
    hits_ = std::move(found.hits);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(hits_.size());
    for (const search::Hit& hit : hits_)
        rows.push_back({hit.title, hit.file, hit.catalogTitle, hit.date, hit.downloads, hit.bytes});
    results->SetRows(rows);
}

// While the index is built the status line tells of that, and each refill
// would start a count anew: the one after the pass counts.
void TFindWnd::countLater() {
    if (index_.status().indexing) {
        if (countTicket_ != 0) index_.cancelCount();
        countTicket_ = 0;
        KillTimer(HWindow, countTimer);
        return;
    }
    countTicket_ = index_.countInBackground(query->GetText());
    if (SetTimer(HWindow, countTimer, countPollMs)) return;
    // Without a timer the count would never be seen: it is waited for here.
    index_.cancelCount();
    countTicket_ = 0;
    const search::Results all = index_.find(query->GetText(), order_, reverse_, 0);
    total_ = all.total;
    inCatalogs_ = all.catalogs;
    counted_ = true;
}

void TFindWnd::showStatus() {
    const search::Status now = index_.status();
    std::string line;
    if (!catalogs_ || catalogs_->directory().empty()) {
        line = "No catalog directory is defined yet";
    } else if (now.indexing && now.total == 0) {
        line = "Indexing catalogs\u2026";   // not yet counted
    } else if (now.indexing) {
        line = "Indexing " + grouped(now.done) + " of " + counted(now.total, "catalog", "catalogs") + "\u2026";
    } else if (query->GetText().find_first_not_of(" \t") == std::string::npos) {
        line = "Type words to find them in every catalog";
    } else if (!counted_) {
        line = "Counting matches\u2026 (the first " + grouped(long(hits_.size())) + " shown)";
    } else if (!countError_.empty()) {
        line = "The matches could not be counted (the first " + grouped(long(hits_.size())) + " shown)";
    } else {
        line = counted(total_, "match", "matches") + " in " + counted(inCatalogs_, "catalog", "catalogs");
        if (total_ > long(hits_.size())) line += " (the first " + grouped(long(hits_.size())) + " shown)";
    }
    if (!now.note.empty()) line += " \u2014 " + now.note;
    if (!now.unreadable.empty()) {
        line += " \u2014 Could not read: ";
        for (std::size_t i = 0; i < now.unreadable.size(); ++i) {
            if (i == 3) {
                line += " and " + grouped(long(now.unreadable.size() - 3)) + " more";
                break;
            }
            if (i != 0) line += ", ";
            line += baseName(now.unreadable[i]);
        }
    }
    if (!note_.empty()) line += " \u2014 " + note_;
    status->SetText(line.c_str());
}

void TFindWnd::openResult(int row) {
    if (row < 0 || row >= int(hits_.size())) return;
    const search::Hit hit = hits_[std::size_t(row)];   // a refill replaces the results
    TCatalog* catalog = catalogs_ ? catalogs_->catalogOfFile(hit.catalogPath) : nullptr;
    if (!catalog) {
        note_ = "That catalog is no longer in the catalogs directory";
        showStatus();
        return;
    }
    // The index reads the catalog again if it changed since it was indexed;
    // the result must then still name the same entry.
    const bool held = index_.refreshCatalog(hit.catalogPath);
    refill();
    int again = -1;
    for (std::size_t i = 0; held && i < hits_.size(); ++i) {
        const search::Hit& h = hits_[i];
        if (h.catalogPath == hit.catalogPath && h.place == hit.place && h.title == hit.title && h.file == hit.file) {
            again = int(i);
            break;
        }
    }
    if (again < 0) {
        note_ = "The catalog has changed since it was indexed: the results are up to date again";
        showStatus();
        return;
    }
    results->SetSelIndex(again);
    note_.clear();
    showStatus();

    const EntryRequest request{hit.place, hit.title, hit.file};
    TCatalogWnd::showEntry(catalog, request);
    if (!TCatalogWnd::windowFor(catalog) && !catalogs_->openCatalog(catalog)) {
        TCatalogWnd::forgetRequest(catalog);
        note_ = "The catalog window could not be opened";
        showStatus();
    }
}

void TFindWnd::focusQuery(bool selectText) {
    SetFocus(query->HWindow);
    if (selectText) query->SelectAll();
}

void TFindWnd::focusResults() {
    if (results->GetCount() <= 0) return;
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
    MoveWindow(results->HWindow, kMargin, resultsTop, width, std::max(0, client.bottom - resultsTop), true);
}

void TFindWnd::WMActivate(RTMessage msg) {
    TBWindow::WMActivate(msg);
    if (msg.WParam == WA_INACTIVE) return;
    // Back where the user was: the results keep the focus they had.
    if (GetFocus() != results->HWindow) SetFocus(query->HWindow);
}
