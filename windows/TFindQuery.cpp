/*
 * Sends the Down key to the parent's results instead of the edit field, and leaves other keys
 * their usual handling.
 */
#include "TFindQuery.h"
#include "TFindWnd.h"

TFindQuery::TFindQuery(TWindowsObject* parent, int id, int x, int y, int w, int h)
    : TEdit(parent, id, "", x, y, w, h) {
    Respond(WM_KEYDOWN, &TFindQuery::WMKeyDown);
}

void TFindQuery::WMKeyDown(RTMessage msg) {
    if (msg.WParam == VK_DOWN) {
        if (auto* window = dynamic_cast<TFindWnd*>(Parent)) window->focusResults();
        return;
    }
    DefWndProc(msg);
}
