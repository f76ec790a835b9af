#pragma once
#include <cstring>
#include <string>
#include "framework/TListBox.h"
#include "support/OwnList.h"

// The item whose title is the text of the list's selected line: the first
// one in the list's order, or null when no line is selected, its text cannot
// be read or no item has that title. The lines show the titles, so the text
// is the only link from a line back to its item. The cursor of `items` is left
// on the item found.
template <class T>
T* selectedItem(TListBox& list, OwnList<T>& items) {
    const int index = list.GetSelIndex();
    if (index < 0) return nullptr;
    const int length = list.GetStringLen(index);
    if (length < 0) return nullptr;
    std::string text(std::size_t(length), '\0');
    if (list.GetSelString(text.data(), length + 1) < 0) return nullptr;

    for (items.tofirst(); !items.offright(); items.toright()) {
        if (std::strcmp(items.item()->title(), text.c_str()) == 0) return items.item();
    }
    return nullptr;
}
