#include "TDetailWnd.h"
#include <algorithm>
#include <string>
#include "framework/TApplication.h"
#include "framework/WindowNames.h"

HFONT TDetailWnd::listFont = 0;
CatalogEntry* TDetailWnd::requested = nullptr;

namespace {

constexpr int widestExtent = 0xFFFF;
constexpr int kOwnCopyId = 8010;
constexpr int kOwnCopyHeight = 20;   // what LB_SETHORIZONTALEXTENT can carry

// The width of a text in the context's font. A text extent carries its width
// in 16 bits, so a line that may be wider is measured in pieces (never cutting
// a UTF-8 sequence) and the sum is held at the widest extent a list can take.
int textWidth(HDC dc, const char* text, int length, const TEXTMETRIC& metrics) {
    const long bound = 2L * std::max(metrics.tmMaxCharWidth, 1);
    if (length * bound <= widestExtent) return LOWORD(GetTextExtent(dc, text, length));
    const int piece = int(widestExtent / bound);
    long total = 0;
    for (int at = 0; at < length && total < widestExtent;) {
        int n = std::min(piece, length - at);
        while (n > 1 && at + n < length && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
            --n;
        total += LOWORD(GetTextExtent(dc, text + at, n));
        at += n;
    }
    return int(std::min<long>(total, widestExtent));
}

}  // namespace

TDetailWnd::TDetailWnd(TWindowsObject* parent, CatalogEntry* toShow)
    : TBWindow(parent, ""), entry(toShow) {
    RECT client;   // the window does not exist yet; its first WM_SIZE places the list
    GetClientRect(HWindow, &client);
    list = new TListBox(this, listId, 10, client.top + 50, std::max(0, client.right - 20),
                        std::max(0, client.bottom - 50));
    // The description in its own order, scrolled sideways when a line is long.
    list->Attr.Style &= ~LBS_SORT;
    list->Attr.Style |= LBS_NOINTEGRALHEIGHT | WS_HSCROLL;
    ownCopyText = new TStatic(this, kOwnCopyId, "", 6, client.top + 105, std::max(0, client.right - 12), 0);

    if (toShow && requested == toShow) requested = nullptr;   // the frame took the request
    // One window per entry.
    if (toShow && toShow->detailWindow() && IsWindow(toShow->detailWindow())) {
        parts_.shownElsewhere(toShow->detailWindow());
        entry = nullptr;
    }
}

void TDetailWnd::GetWindowClass(WNDCLASS& wndClass) {
    TBWindow::GetWindowClass(wndClass);
    parts_.setIcon(wndClass);
}

const char* TDetailWnd::GetClassName() { return "TDetailWnd"; }

void TDetailWnd::SetupWindow() {
    TBWindow::SetupWindow();
    ShowWindow(ownCopyText->HWindow, SW_HIDE);   // until the frame tells of a copy
    if (!entry) {
        // Nothing to show: the entry is shown elsewhere or was discarded.
        parts_.giveWay(HWindow, true);
        return;
    }
    TWindowsObject* made =
        GetApplicationObject()->MakeWindow(new TRibbonDialog(this, "RIBBON", entry));
    panel = static_cast<TRibbonDialog*>(made);
    panelWindow_ = panel ? panel->HWindow : HWND(0);
    SetCaption(entry->title());
    listFont = parts_.setUpList(list->HWindow);
    fillDescription();
    entry->setDetailWindow(HWindow);
}

void TDetailWnd::fillDescription() {
    const HWND listWindow = list->HWindow;
    const HDC dc = GetDC(listWindow);
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    int widest = 0;
    std::string line;
    auto addLine = [&](const char* text, int length) {
        const int width = textWidth(dc, text, length, metrics) + metrics.tmAveCharWidth;
        if (width > widest) {
            SendMessage(listWindow, LB_SETHORIZONTALEXTENT,
                        WPARAM(std::min(width, widestExtent)), 0);
            widest = width;
        }
        line.assign(text, std::size_t(length));
        list->AddString(line.c_str());
    };

    const Str& description = entry->description();
    const char* text = description.text();
    int start = 0;
    for (int end; (end = description.find("\n", start)) != -1; start = end + 1)
        addLine(text + start, end - start);
    addLine(text + start, description.length() - start);
    ReleaseDC(listWindow, dc);
}

void TDetailWnd::showOwnCopy(const std::string& line) {
    ownCopy_ = line;
    ownCopyText->SetText(line.c_str());
    SetAccessibleName(ownCopyText->HWindow, "Your copy");
    ShowWindow(ownCopyText->HWindow, line.empty() ? SW_HIDE : SW_SHOW);
    RECT r;
    GetClientRect(HWindow, &r);
    TMessage size;
    size.Receiver = HWindow;
    size.Message = WM_SIZE;
    size.LParam = MAKELONG(WORD(r.right), WORD(r.bottom));
    WMSize(size);
}

void TDetailWnd::WMSize(RTMessage msg) {
    RECT r;
    GetClientRect(HWindow, &r);
    if (panelWindow_ && IsWindow(panelWindow_))
        MoveWindow(panelWindow_, -1, -1, r.right + 2, r.top + 105, true);
    // The line of the user's copy, when there is one, between the fields and the description.
    const int line = ownCopy_.empty() ? 0 : kOwnCopyHeight;
    if (line) MoveWindow(ownCopyText->HWindow, 6, r.top + 106, std::max(0, r.right - 12), line - 2, true);
    MoveWindow(list->HWindow, -1, r.top + 104 + line, r.right + 1, std::max(0, r.bottom - 100 - line), true);
    TBWindow::WMSize(msg);
}

void TDetailWnd::WMActivate(RTMessage msg) {
    TBWindow::WMActivate(msg);
    // However the window became active, the keys go to the description at once.
    if (msg.WParam != WA_INACTIVE) SetFocus(list->HWindow);
}

void TDetailWnd::WMClose(RTMessage msg) {
    if (entry) entry->setDetailWindow(0);
    TBWindow::WMClose(msg);
}

void TDetailWnd::WMDestroy(RTMessage msg) {
    // Also when the window goes without its close response (the frame closing
    // with its children): the entry must never point at a window that is gone.
    if (entry && entry->detailWindow() == HWindow) entry->setDetailWindow(0);
    entry = nullptr;
    TBWindow::WMDestroy(msg);
}
