#include "TStatusDialog.h"

#include "Centring.h"

TStatusDialog::TStatusDialog(TWindowsObject* parent, const char* resourceName)
    : TDialog(parent, resourceName) {
    Respond(WM_FIRST + WM_DESTROY, &TStatusDialog::WMDestroy);
}

void TStatusDialog::SetupWindow() {
    TDialog::SetupWindow();
    RECT rect;
    GetWindowRect(HWindow, &rect);
    const RECT centred = centredOnScreen(rect);
    MoveWindow(HWindow, centred.left, centred.top, centred.right - centred.left,
               centred.bottom - centred.top, false);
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
