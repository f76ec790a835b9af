#pragma once
// The menu bar of a frame as the user sees it, and choosing from it.
#include <string>
#include <vector>
#include "framework/Win.h"

namespace seams {

// The menu bar of a frame as the user sees it (the child-window list made as
// on opening its pop-up), and choosing from it.
struct MenuItemView {
    std::string label;        // as written, "&" included, without the shortcut text
    std::string shortcut;     // the text after the tab
    int id = 0;               // command id; 0 for pop-ups, separators and child entries
    bool separator = false;
    bool checked = false;
    HWND child = 0;           // a child-window entry: that window
    std::vector<MenuItemView> items;   // a pop-up's items
};
struct MenuBarView {
    std::vector<MenuItemView> left;    // in order from the left
    std::vector<MenuItemView> right;   // the pop-ups standing at the right end
};
MenuBarView menuBar(HWND frame);
bool chooseMenuItem(HWND frame, int commandId);   // false when no such item or the bar is disabled
bool chooseChildWindow(HWND frame, HWND child);

// The pop-up menu open now (a list's offer of orders) as the user sees it:
// empty when none is open. Choosing an item by its label closes it.
std::vector<MenuItemView> popupMenu();
bool choosePopupItem(const std::string& label);

}  // namespace seams
