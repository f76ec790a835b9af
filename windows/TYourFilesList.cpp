/*
 * Posts WM_OPENROW to the parent on Enter and gives the focus back to the filter on Escape. Escape
 * stops here, while Enter still reaches the default handling.
 */
#include "TYourFilesList.h"
#include "TYourFilesWnd.h"

TYourFilesList::TYourFilesList(TWindowsObject* parent, int id, int x, int y, int w, int h)
    : TListView(parent, id, x, y, w, h) {
    // Its rows keep the order of the files.
    Attr.Style |= LVS_NOSORTHEADER;
    Respond(WM_KEYDOWN, &TYourFilesList::WMKeyDown);
}

void TYourFilesList::WMKeyDown(RTMessage msg) {
    if (msg.WParam == VK_ESCAPE) {
        if (auto* window = dynamic_cast<TYourFilesWnd*>(Parent)) window->focusFilter(false);
        return;
    }
    if (msg.WParam == VK_RETURN && Parent) PostMessage(Parent->HWindow, TYourFilesWnd::WM_OPENROW, 0, 0);
    DefWndProc(msg);
}
