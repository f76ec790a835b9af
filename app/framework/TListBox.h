#pragma once
#include "TWindow.h"

// A list box: child, visible, group, tab stop, border, vertical scroll bar,
// notify, sorted (clear LBS_SORT in Attr.Style before creation to keep the
// order of adding). Sorted lists order alphabetically without regard to letter
// case, ties broken by the bytes. Each line keeps its own bytes. A double click
// notifies the parent with LBN_DBLCLK at ID_FIRST + the control id.
class TListBox : public TWindow {
public:
    TListBox(TWindowsObject* parent, int id, int x, int y, int w, int h);
    const char* GetClassName() override;   // "LISTBOX"

    int AddString(const char* text);       // the line's index, or LB_ERR
    void ClearList();
    int GetCount();
    int GetSelIndex();                     // LB_ERR when none is selected
    int SetSelIndex(int index);            // -1 clears the selection
    // Copies the selected line (at most size - 1 characters); its length, or a
    // negative result and no copy when no line is selected.
    int GetSelString(char* buffer, int size);
    int GetString(int index, char* buffer, int size);
    int GetStringLen(int index);
};
