/*
 * Lets TWindow fill in the window class first, then sets the grey background over it.
 */
#include "TBWindow.h"

TBWindow::TBWindow(TWindowsObject* parent, const char* title) : TWindow(parent, title) {}

const char* TBWindow::GetClassName() { return "TBWindow"; }

void TBWindow::GetWindowClass(WNDCLASS& wndClass) {
    TWindow::GetWindowClass(wndClass);
    wndClass.greyBackground = true;
}
