/*
 * Turns Escape and Enter in the list into requests to the parent window.
 */
#include "TFindResults.h"
#include "TFindWnd.h"

TFindResults::TFindResults(TWindowsObject* parent, int id, int x, int y, int w, int h)
    : TListView(parent, id, x, y, w, h) {
    Respond(WM_KEYDOWN, &TFindResults::WMKeyDown);
}

void TFindResults::WMKeyDown(RTMessage msg) {
    if (msg.WParam == VK_ESCAPE) {
        if (auto* window = dynamic_cast<TFindWnd*>(Parent)) window->focusQuery(false);
        return;
    }
    // Posted, not sent, so the result is opened after this key message has been handled.
    if (msg.WParam == VK_RETURN && Parent) PostMessage(Parent->HWindow, TFindWnd::WM_OPENRESULT, 0, 0);
    DefWndProc(msg);
}
