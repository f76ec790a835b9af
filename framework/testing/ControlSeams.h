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
// Whether the column's header has room for its whole title (and the order
// mark, while it shows one), or cuts it off.
bool columnTitleFits(HWND listView, int column);
// A click on a column header; a double click on a row.
void clickColumnHeader(HWND listView, int column);
void doubleClickRow(HWND listView, int row);

}  // namespace seams
