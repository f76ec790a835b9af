/*
 * Loads a window's icon, keeps the font of its list from making to release, and closes a window in
 * favour of another that already shows its item.
 */
#include "DocumentParts.h"
#include "framework/TApplication.h"
#include "ListFont.h"

DocumentParts::DocumentParts(const char* iconName, std::uint8_t fontFamily)
    : iconName_(iconName), fontFamily_(fontFamily) {}

DocumentParts::~DocumentParts() { ListFont::release(font_); }

void DocumentParts::setIcon(WNDCLASS& wndClass) const {
    TApplication* app = GetApplicationObject();
    wndClass.hIcon = LoadIcon(app ? app->hInstance : nullptr, iconName_);
}

HFONT DocumentParts::setUpList(HWND list) {
    ListFont::release(font_);
    font_ = ListFont::make(fontFamily_);
    SendMessage(list, WM_SETFONT, WPARAM(font_), 1);
    return font_;
}

void DocumentParts::giveWay(HWND self, bool focusThere) {
    if (elsewhere_ && IsWindow(elsewhere_)) {
        ShowWindow(elsewhere_, SW_RESTORE);
        if (focusThere) SetFocus(elsewhere_);
    }
    // Posted, not sent, so that self is not closed while its caller is still running.
    PostMessage(self, WM_CLOSE, 0, 0);
}
