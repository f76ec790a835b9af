#include "TListBox.h"
#include <cstring>
#include "Element.h"
#include "LineModel.h"
#include "ListView.h"

namespace {

ListView* viewOf(TListBox* list) {
    return dynamic_cast<ListView*>(layer::widgetOf(list->HWindow));
}

}  // namespace

TListBox::TListBox(TWindowsObject* parent, int id, int x, int y, int w, int h) : TWindow(parent, nullptr) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;
}

const char* TListBox::GetClassName() { return "LISTBOX"; }

int TListBox::AddString(const char* text) {
    ListView* view = viewOf(this);
    if (!view) return LB_ERR;
    int index = view->lines()->add(text ? text : "");
    view->scheduleMerge();
    return index;
}

void TListBox::ClearList() {
    if (ListView* view = viewOf(this)) view->lines()->clear();
}

int TListBox::GetCount() {
    ListView* view = viewOf(this);
    return view ? view->lines()->count() : LB_ERR;
}

int TListBox::GetSelIndex() {
    ListView* view = viewOf(this);
    if (!view) return LB_ERR;
    view->mergeNow();
    int row = view->selectedRow();
    return row < 0 ? LB_ERR : row;
}

int TListBox::SetSelIndex(int index) {
    ListView* view = viewOf(this);
    if (!view) return LB_ERR;
    view->mergeNow();
    if (index < 0) {
        view->selectRow(-1);
        return index == -1 ? 0 : LB_ERR;
    }
    if (index >= view->lines()->count()) return LB_ERR;
    view->selectRow(index);
    return index;
}

int TListBox::GetSelString(char* buffer, int size) {
    int index = GetSelIndex();
    if (index < 0) return LB_ERR;
    return GetString(index, buffer, size);
}

int TListBox::GetString(int index, char* buffer, int size) {
    ListView* view = viewOf(this);
    if (!view || !buffer || size <= 0) return LB_ERR;
    view->mergeNow();
    const std::string* line = view->lines()->line(index);
    if (!line) return LB_ERR;
    return layer::copyText(*line, buffer, size);
}

int TListBox::GetStringLen(int index) {
    ListView* view = viewOf(this);
    if (!view) return LB_ERR;
    view->mergeNow();
    const std::string* line = view->lines()->line(index);
    return line ? int(line->size()) : LB_ERR;
}
