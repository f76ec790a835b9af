#include "TStatusDialog.h"

#include "Centring.h"

TStatusDialog::TStatusDialog(TWindowsObject* parent, const char* resourceName)
    : TDialog(parent, resourceName) {
    Respond(WM_FIRST + WM_DESTROY, &TStatusDialog::WMDestroy);
}

void TStatusDialog::SetupWindow() {
    TDialog::SetupWindow();
    // The box has no caption bar; the caption is what a screen reader names it by.
    SetCaption(IsModal ? "About Quorvane Catalog" : "Quorvane Catalog");
    centreOnScreen(HWindow);
}

void TStatusDialog::WMDestroy(RTMessage msg) {
    // The frame was disabled while the splash stood over it.
    if (Parent != nullptr) {
        const HWND parent = Parent->HWindow;
        BringWindowToTop(parent);
        EnableWindow(parent, true);
        ShowWindow(parent, SW_SHOW);
    }
    TDialog::WMDestroy(msg);
}
