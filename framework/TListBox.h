#pragma once
#include "lines/LineBatch.h"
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

    // The line's index, or LB_ERR without an element. A sorted list settles
    // its order when it is next read or shown, so there the result is the
    // number of lines it held before (the index the line would have last).
    int AddString(const char* text);
    // Adds count lines as AddString would one by one, in one go: a list of
    // many lines is filled without a round per line. The number of lines the
    // list holds after them, or LB_ERR without an element.
    int AddStrings(const char* const* texts, int count);
    // Adds the batch's lines as AddStrings would add copies of them (a
    // batch sorted ahead: in the list's order), and leaves the batch empty.
    // The list keeps no copy: the bytes the batch's lines view must stay as
    // they are until the list is cleared or destroyed. The number of lines
    // the list holds after them, or LB_ERR without an element (the batch is
    // then left as it is).
    int AddLines(LineBatch& batch);
    void ClearList();
    int GetCount();
    int GetSelIndex();                     // LB_ERR when none is selected
    int SetSelIndex(int index);            // -1 clears the selection
    // Copies the selected line (at most size - 1 characters); its length, or a
    // negative result and no copy when no line is selected.
    int GetSelString(char* buffer, int size);
    int GetString(int index, char* buffer, int size);
    int GetStringLen(int index);

private:
    const layer::CreationStep& creationStep() override;
};
