/*
 * Posts WM_OPENENTRY to the parent window on Enter; every key, Enter included, still goes on to
 * DefWndProc.
 */
#include "TCatalogListBox.h"
#include "HandOver.h"

TCatalogListBox::TCatalogListBox(TWindowsObject* parent, int id, int x, int y, int w, int h)
    : TListBox(parent, id, x, y, w, h) {
    Respond(WM_KEYDOWN, &TCatalogListBox::WMKeyDown);
}

void TCatalogListBox::WMKeyDown(RTMessage msg) {
    if (msg.WParam == VK_RETURN && Parent) PostMessage(Parent->HWindow, WM_OPENENTRY, 0, 0);
    DefWndProc(msg);
}
