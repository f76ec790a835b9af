#pragma once
#include "framework/TBWindow.h"
#include "framework/TListBox.h"
#include "framework/TStatic.h"
#include "catalog/CatalogEntry.h"
#include "DocumentParts.h"
#include "TRibbonDialog.h"

// A window that shows one entry: its fields in the panel at the top, its
// description below, one line per list line. While it is open the entry holds
// its handle, so that the catalog window can bring it back, hide it and show it.
class TDetailWnd : public TBWindow {
public:
    static constexpr int listId = 8009;

    TDetailWnd(TWindowsObject* parent, CatalogEntry* entry);

    void GetWindowClass(WNDCLASS& wndClass) override;
    const char* GetClassName() override;   // "TDetailWnd"
    void SetupWindow() override;

    void WMSize(RTMessage msg) override;
    void WMActivate(RTMessage msg) override;   // the list takes the keyboard focus
    void WMClose(RTMessage msg) override;
    void WMDestroy(RTMessage msg) override;

    // The line under the fields that tells of the user's copy of the entry's
    // file ("" hides it).
    void showOwnCopy(const std::string& line);
    std::string ownCopy() const { return ownCopy_; }

    CatalogEntry* entry;     // not owned; null once the window is gone
    TListBox* list;
    TStatic* ownCopyText;
    TRibbonDialog* panel = nullptr;   // null when it could not be made

    // The font made by the detail window set up last; lists made earlier keep
    // theirs until their window goes.
    static HFONT listFont;
    // The entry asked of the frame whose window has not been constructed yet.
    static CatalogEntry* requested;

    HFONT font() const { return parts_.font(); }

private:
    void fillDescription();

    HWND panelWindow_ = 0;
    std::string ownCopy_;
    DocumentParts parts_{"ICO_DETAILS", FF_SWISS};
};
