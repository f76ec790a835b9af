/*
 * Turns Enter in the list into a WM_OPENCATALOG message posted to the parent; every key still
 * reaches the default handling.
 */
#include "TIdxListBox.h"
#include "HandOver.h"

TIdxListBox::TIdxListBox(TWindowsObject* parent, int id, int x, int y, int w, int h)
    : TListBox(parent, id, x, y, w, h) {
    Respond(WM_KEYDOWN, &TIdxListBox::WMKeyDown);
}

void TIdxListBox::WMKeyDown(RTMessage msg) {
    if (msg.WParam == VK_RETURN && Parent) PostMessage(Parent->HWindow, WM_OPENCATALOG, 0, 0);
    DefWndProc(msg);
}
