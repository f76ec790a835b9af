#pragma once
// Input to and readings of the edit fields and report lists, as a user would
// give and see them.
#include <string>
#include <vector>
#include "framework/Win.h"

namespace seams {

// Types the text (UTF-8) into the window with the keyboard focus's keys: one
// key press per character, sent to the given edit field.
void typeText(HWND edit, const std::string& text);

// A report list as shown: its column titles, its rows' cells (UTF-8), the
// column whose order the header shows (-1: none).
std::vector<std::string> columnTitles(HWND listView);
std::vector<std::vector<std::string>> shownRows(HWND listView);
int sortColumnShown(HWND listView, bool* descending = nullptr);
// A cell as painted at its column's width: the text that shows of it,
// whether it keeps to the right, its tooltip.
struct ShownCell {
    std::string text, toolTip;
    bool rightAligned = false;
};
ShownCell shownCell(HWND listView, int row, int column);
void setColumnWidth(HWND listView, int column, int width);
int columnWidth(HWND listView, int column);
// The column's heading shows whole with the sort arrow beside it.
bool headingFits(HWND listView, int column);
// A click on a column header; a double click on a row.
void clickColumnHeader(HWND listView, int column);
void doubleClickRow(HWND listView, int row);

}  // namespace seams
