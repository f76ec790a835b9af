/*
 * Hands the focus to the list on Down, which goes no further; other keys reach the edit field's
 * default handling.
 */
#include "TYourFilesFilter.h"
#include "TYourFilesWnd.h"

TYourFilesFilter::TYourFilesFilter(TWindowsObject* parent, int id, int x, int y, int w, int h)
    : TEdit(parent, id, "", x, y, w, h) {
    Respond(WM_KEYDOWN, &TYourFilesFilter::WMKeyDown);
}

void TYourFilesFilter::WMKeyDown(RTMessage msg) {
    if (msg.WParam == VK_DOWN) {
        if (auto* window = dynamic_cast<TYourFilesWnd*>(Parent)) window->focusList();
        return;
    }
    DefWndProc(msg);
}
