#pragma once
// What an assistive technology reads of the windows, as Qt's accessibility
// interfaces give it, and how the windows look under a dark palette.
#include <string>
#include <vector>
#include "framework/Win.h"

namespace seams {

struct AccessibleNode {
    std::string role;         // "list", "list item", "menu item", "dialog", ...
    std::string name;
    std::string keyBinding;   // of its press action ("" when none)
    std::vector<std::string> states;   // of those a test asks about: "focused", "selected", ...
    int childCount = 0;       // as the interface counts them
    std::vector<AccessibleNode> children;   // the first ones only (see accessibleTree)

    bool has(const std::string& state) const;
    // The first node below (or this one) with the role and, when given, the name.
    const AccessibleNode* find(const std::string& role, const std::string& name = {}) const;
};

// The tree of a window, from what is moved and shown for it (an MDI child's
// frame, a dialog's window); at most maxChildren children of each node.
AccessibleNode accessibleTree(HWND window, int maxChildren = 40);
AccessibleNode helpViewerAccessible(int maxChildren = 40);
// The whole program as a screen reader starts reading it: the application
// and its windows.
AccessibleNode applicationTree(int maxChildren = 40);
// The pop-up menu open now, which a screen reader learns of as it opens
// (the application's tree leaves pop-ups out).
AccessibleNode popupMenuAccessible(int maxChildren = 40);
// What has the keyboard focus: the widget's interface, or its focused item.
AccessibleNode accessibleFocus();

// The events the layer's own widgets send while recording is on.
struct AccessibleEventRecord {
    std::string type;   // "focus", "selection add", "selection remove", ...
    std::string role;   // of the item (or the widget when the event names none)
    std::string name;
    int child = -1;
};
void recordAccessibleEvents(bool on);
const std::vector<AccessibleEventRecord>& accessibleEventsRecorded();
void clearAccessibleEvents();

// The pixels a line of a list box or a row of a report list is painted
// with, as it shows now.
std::vector<unsigned> linePixels(HWND list, int line);

// Every window the program makes from now on under a dark palette, or the
// style's own light one again.
void useDarkPalette(bool dark);

// Each text label in a window as it is painted: its text and the contrast of
// its darkest or lightest pixels against its background.
struct LabelContrast {
    std::string text;
    double ratio = 0;
};
std::vector<LabelContrast> labelContrasts(HWND window);

}  // namespace seams
