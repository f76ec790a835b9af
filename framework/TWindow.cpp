#include "TWindow.h"
#include "TMDIFrame.h"

TWindow::TWindow(TWindowsObject* parent, const char* title) : TWindowsObject(parent) {
    Attr.Title = title ? title : "";
    // A window in a frame's client area is shown once made, as a child is.
    if (dynamic_cast<TMDIFrame*>(parent)) Attr.Style = WS_VISIBLE;
}

const char* TWindow::GetClassName() { return "OWLWindow"; }
