/*
 * Lists the concordance's files that match the filter and opens the detail window of a row's
 * entry. Typing and the poll timer lead to refill, which rebuilds rows_ from the concordance, and
 * then to showStatus, which words the status line from what refill left behind. rows_ and the
 * list's rows share their indexes, so the list's selection can be used directly on rows_.
 * followPass sets a timer on the window's handle, so the window must have been created before it
 * is called.
 */
#include "TYourFilesWnd.h"
#include <algorithm>
#include <cstdlib>
#include "framework/WindowNames.h"
#include "yourfiles/FolderList.h"
#include "TCatalogWnd.h"
#include "TIdxWindow.h"
#include "windows/HitOpening.h"

namespace {

constexpr int kMargin = 10;
constexpr int kFilterHeight = 24;
constexpr int kStatusHeight = 20;
constexpr DWORD kRefillWhileWalkingMs = 1000;

// Looks at the cells only, because the entry behind a row can change while the user sees the same
// text. Lists of different length are unequal.
bool sameRows(const std::vector<YourFilesRow>& a, const std::vector<YourFilesRow>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const YourFilesRow& x, const YourFilesRow& y) { return x.cells == y.cells; });
}

std::string filesText(std::size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

}  // namespace

TYourFilesWnd::TYourFilesWnd(TWindowsObject* parent, search::Concordance& concordance, TIdxWindow* catalogs)
    : TBWindow(parent, "Your files"), concordance_(concordance), catalogs_(catalogs) {
    RECT area;
    // Takes nine tenths of the parent's width and eight tenths of its height: 1000 by 700 gives
    // 900 by 560. Without a parent, or with an empty area, the base class's size stays.
    if (parent && GetClientRect(parent->HWindow, &area) && area.right > 0 && area.bottom > 0) {
        Attr.W = area.right * 9 / 10;
        Attr.H = area.bottom * 8 / 10;
    }
    // The widths of 200 and the list's height of 100 are provisional; WMSize fits the controls to
    // the window.
    filter = new TYourFilesFilter(this, filterId, kMargin, kMargin, 200, kFilterHeight);
    filter->SetAccessibleName("Filter by name");
    status = new TStatic(this, statusId, "", kMargin, kMargin + kFilterHeight + 4, 200, kStatusHeight);
    list = new TYourFilesList(this, listId, kMargin, 2 * kMargin + kFilterHeight + kStatusHeight, 200, 100);
    list->AddColumn("Name", 110);
    list->AddColumn("Folder", 200);
    list->AddColumn("Size", 55);
    list->AddColumn("Title", 240);
    list->AddColumn("Catalog", 170);
    list->AddColumn("Date", 0);
    // A folder's path differs at its end, a size is a number.
    list->SetColumnLook(1, TListView::LookCutInMiddle);
    list->SetColumnLook(2, TListView::LookNumber);
    Respond(WM_TIMER, &TYourFilesWnd::WMTimer);
    Respond(ID_FIRST + filterId, &TYourFilesWnd::FilterNotify);
    Respond(ID_FIRST + listId, &TYourFilesWnd::ListNotify);
    Respond(WM_OPENROW, &TYourFilesWnd::WMOpenRow);
}

void TYourFilesWnd::GetWindowClass(WNDCLASS& wndClass) {
    TBWindow::GetWindowClass(wndClass);
    parts_.setIcon(wndClass);
}

const char* TYourFilesWnd::GetClassName() { return "TYourFilesWnd"; }

void TYourFilesWnd::SetupWindow() {
    TBWindow::SetupWindow();
    parts_.setUpList(list->HWindow);
    SetAccessibleName(status->HWindow, "Status");
    SetAccessibleName(list->HWindow, "Your files and their entries");
    // Fills the list without waiting for a timer, so the window starts with what the concordance
    // has already.
    refill();
    showStatus();
}

void TYourFilesWnd::followPass() {
    // Setting a timer with an id already in use on this window replaces it, so a second pass does
    // not add another timer.
    SetTimer(HWindow, pollTimer, pollMs);
    showStatus();
}

void TYourFilesWnd::WMTimer(RTMessage msg) {
    if (msg.WParam != pollTimer) return;
    // Once the pass is over the timer stops, and a last refill fetches what came after the
    // previous one. During a pass, refills are at least a second apart while the status is renewed
    // on each tick. The unsigned tick difference stays right when the counter wraps.
    if (!concordance_.indexing()) {
        KillTimer(HWindow, pollTimer);
        refill();
    } else if (GetTickCount() - lastRefill_ >= kRefillWhileWalkingMs) {
        refill();   // what is walked so far shows already
    }
    showStatus();
}

void TYourFilesWnd::FilterNotify(RTMessage msg) {
    if (HIWORD(DWORD(msg.LParam)) != EN_CHANGE) return;
    // The note speaks of a row opened from the old list; clearing it lets the ordinary status show
    // again.
    note_.clear();
    refill();
    showStatus();
}

void TYourFilesWnd::ListNotify(RTMessage msg) {
    if (HIWORD(DWORD(msg.LParam)) == LBN_DBLCLK) openRow(list->GetSelIndex());
}

void TYourFilesWnd::WMOpenRow(RTMessage) { openRow(list->GetSelIndex()); }

void TYourFilesWnd::refill() {
    // Kept for showStatus, which words "no folders set" differently from "folders without files".
    foldersSet_ = !yourfiles::FolderList::load().empty();
    const std::vector<search::OwnFileEntries> files = concordance_.ownFiles(filter->GetText(), fileLimit);
    // Counts files, not rows: a file with three entries counts once here and makes three rows.
    files_ = files.size();
    lastRefill_ = GetTickCount();
    // Null when HOME is not set; the empty text then leaves folder paths in full.
    const char* home = std::getenv("HOME");
    std::vector<YourFilesRow> rows = yourFilesRows(files, home ? home : "");
    if (sameRows(rows, rows_)) {
        rows_ = std::move(rows);   // the same cells; the entries they open may have moved
        return;                    // the selection and the scrolling stay
    }
    rows_ = std::move(rows);
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows_.size());
    for (const YourFilesRow& row : rows_) cells.push_back(row.cells);
    list->SetRows(cells);
}

void TYourFilesWnd::showStatus() {
    std::string line;
    const search::Status now = concordance_.status();
    // A filter of blanks alone is worded as no filter.
    const bool filtered = filter->GetText().find_first_not_of(" \t") != std::string::npos;
    // The order matters: without folders nothing else is worth saying, and during a pass a count
    // of zero does not yet mean that there are no files.
    if (!foldersSet_) {
        line = "No folders of your files are set: Catalogs, Your files folders...";
    } else if (now.indexing) {
        line = "Looking through the catalogs and your folders...";
        if (files_) line += " " + filesText(files_) + " so far";
    } else if (files_ == 0) {
        line = filtered ? "No file of yours has that in its name" : "No files in your folders";
    } else {
        line = filesText(files_) + (filtered ? " with that in the name" : "");
        // At the limit there may be more files than were listed, so 500 of them read "The first
        // 500 files".
        if (long(files_) >= fileLimit) line = "The first " + line;
    }
    if (!now.unreadableFolders.empty()) {
        line += "; could not read ";
        for (std::size_t i = 0; i < now.unreadableFolders.size(); ++i)
            line += (i ? ", " : "") + now.unreadableFolders[i];
    }
    // Replaces the whole line, including the folders that could not be read.
    if (!note_.empty()) line = note_;
    status->SetText(line.c_str());
}

void TYourFilesWnd::openRow(int row) {
    // No selection (a negative row), a row past the end and a row without an entry open nothing.
    if (row < 0 || row >= int(rows_.size()) || !rows_[std::size_t(row)].entry) return;
    const search::Hit hit = *rows_[std::size_t(row)].entry;   // a refill replaces the rows
    // The callback refreshes the list in either case and then answers whether to go on: true only
    // when confirmed is set and the entry is still listed, with its new row selected. It holds hit
    // by reference, so it must not outlive this call.
    const std::string note = openHit(hit, concordance_, catalogs_, [&](bool confirmed) {
        refill();
        const auto again = std::find_if(rows_.begin(), rows_.end(), [&](const YourFilesRow& r) {
            return r.entry && sameEntry(*r.entry, hit);
        });
        if (!confirmed || again == rows_.end()) return false;
        list->SetSelIndex(int(again - rows_.begin()));
        note_.clear();
        showStatus();
        return true;
    }, "The catalog has changed since it was indexed: the list is up to date again");
    if (note.empty()) return;
    note_ = note;
    showStatus();
}

void TYourFilesWnd::focusFilter(bool selectText) {
    SetFocus(filter->HWindow);
    if (selectText) filter->SelectAll();
}

void TYourFilesWnd::focusList() {
    // With nothing to select, the focus stays in the filter.
    if (list->GetCount() <= 0) return;
    // Selects the first row so that Enter has something to open at once.
    if (list->GetSelIndex() < 0) list->SetSelIndex(0);
    SetFocus(list->HWindow);
}

void TYourFilesWnd::WMSize(RTMessage msg) {
    TBWindow::WMSize(msg);
    RECT client;
    GetClientRect(HWindow, &client);
    // A client area 15 wide gives 0 here instead of a negative width.
    const int width = std::max(0, client.right - 2 * kMargin);
    // With the constants above, the status starts at 38 and the list at 62.
    const int statusTop = kMargin + kFilterHeight + 4;
    const int listTop = statusTop + kStatusHeight + 4;
    MoveWindow(filter->HWindow, kMargin, kMargin, width, kFilterHeight, true);
    MoveWindow(status->HWindow, kMargin, statusTop, width, kStatusHeight, true);
    MoveWindow(list->HWindow, kMargin, listTop, width, std::max(0, client.bottom - listTop), true);
}

void TYourFilesWnd::WMActivate(RTMessage msg) {
    TBWindow::WMActivate(msg);
    if (msg.WParam == WA_INACTIVE) return;
    // A list that already has the focus keeps it; otherwise typing goes to the filter.
    if (GetFocus() != list->HWindow) SetFocus(filter->HWindow);
}
