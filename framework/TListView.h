#pragma once
#include <string>
#include <vector>
#include "TWindow.h"

// Notification code: a column header was clicked; ClickedColumn() says which.
constexpr WORD LVN_COLUMNCLICK = 0xFF94;

// A report list: rows of text cells under column headers. Child, visible,
// tab stop, border. Rows keep the order they are given in; a click on a
// header notifies the parent with LVN_COLUMNCLICK, a double click on a row
// with LBN_DBLCLK, both at ID_FIRST + the control id. Cells are UTF-8.
class TListView : public TWindow {
public:
    TListView(TWindowsObject* parent, int id, int x, int y, int w, int h);
    const char* GetClassName() override;   // "SysListView32"

    // Columns are given before the element is made; width 0: the view's own.
    // A tooltip, when given, tells what the column's cells mean.
    void AddColumn(const char* title, int width, const char* toolTip = nullptr);

    // How a column's cells show, also given before the element is made: a
    // number column keeps to the right, a cut-in-middle column, too narrow
    // for a text, leaves out its middle rather than its end.
    enum ColumnLook : unsigned { LookPlain = 0, LookNumber = 1, LookCutInMiddle = 2 };
    void SetColumnLook(int column, unsigned look);

    // Replaces every row at once; the selection goes. tips: plain text
    // shown over a cell, by row and column ("" or missing: none).
    void SetRows(const std::vector<std::vector<std::string>>& rows,
                 const std::vector<std::vector<std::string>>& tips = {});
    int AddRow(const std::vector<std::string>& cells);   // its index, or LB_ERR
    void ClearList();
    int GetCount();                        // LB_ERR without an element
    int GetSelIndex();                     // LB_ERR when none is selected
    int SetSelIndex(int index);            // -1 clears the selection
    std::string GetCell(int row, int column);
    int ClickedColumn() const { return clicked_; }
    // The header shows the order by that column (-1: none).
    void ShowSortColumn(int column, bool descending);

private:
    friend struct TListViewAccess;
    const layer::CreationStep& creationStep() override;
    std::vector<std::string> titles_;
    std::vector<int> widths_;
    std::vector<unsigned> looks_;
    std::vector<std::string> toolTips_;
    int clicked_ = -1;
};
