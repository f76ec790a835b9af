#pragma once
#include <cstdint>
#include "framework/TWindowsObject.h"

// What the index, catalog and detail windows each do the same way: their
// class icon, their list's own font, and giving way to the window that already
// shows their item.
class DocumentParts {
public:
    DocumentParts(const char* iconName, std::uint8_t fontFamily);
    ~DocumentParts();   // lets go of the list's font
    DocumentParts(const DocumentParts&) = delete;
    DocumentParts& operator=(const DocumentParts&) = delete;

    void setIcon(WNDCLASS& wndClass) const;
    // Makes the window's list font (see ListFont) and gives it to the list;
    // the font, 0 when none could be made.
    HFONT setUpList(HWND list);
    HFONT font() const { return font_; }

    // The window already showing the item, noted when this one is constructed.
    void shownElsewhere(HWND other) { elsewhere_ = other; }
    // For a window left with nothing to show: the window that shows its item
    // comes back (with the focus when asked) and this one closes.
    void giveWay(HWND self, bool focusThere);

private:
    const char* iconName_;
    std::uint8_t fontFamily_;
    HFONT font_ = 0;
    HWND elsewhere_ = 0;
};
