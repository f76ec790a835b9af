/*
 * Gives a ListView the calls of a classic list box. buildList creates the view from the recorded
 * style, and the other methods reach it through viewOf, returning LB_ERR where they have a result
 * and no view exists. Adding lines only schedules a merge, so a long run of additions need not
 * merge one by one; the calls that select a line or read one by index run mergeNow first, so that
 * positions refer to the merged list.
 */
#include "TListBox.h"
#include <cstring>
#include "Element.h"
#include "LineModel.h"
#include "ListView.h"

namespace {

// Every call of a list box asks for its view; a list filled line by line
// asks as often as it has lines, so the element's kind answers, not a cast.
ListView* viewOf(TListBox* list) {
    layer::Element* e = layer::find(list->HWindow);
    if (!e || e->kind != layer::Kind::ListBox) return nullptr;
    return static_cast<ListView*>(e->widget.data());
}

// A list view in the parent's client area; a double click on a line is
// reported to the parent when the list notifies.
bool buildList(ElementState& state, TWindowsObject& object, bool) {
    using namespace layer;
    const TWindowAttr& attr = static_cast<TListBox&>(object).Attr;
    DWORD style = attr.Style;
    auto* view = new ListView(parentWidgetOf(object.Parent), (style & LBS_SORT) != 0,
                              (style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0);
    if (!(style & WS_BORDER)) view->setFrameShape(QFrame::NoFrame);
    placeControl(state, view, attr);
    // viewOf casts to ListView on the strength of this kind, so it must be set only where the
    // widget really is one.
    state.kind = Kind::ListBox;
    QObject::connect(view, &QAbstractItemView::doubleClicked, view, [view](const QModelIndex&) {
        // The style is read from the element at the time of the double click, not captured when
        // the list is built.
        Element* e = elementOfWidget(view);
        if (e && (e->style & LBS_NOTIFY)) notifyParent(view, LBN_DBLCLK);
    });
    return true;
}

const layer::CreationStep kList{buildList, nullptr, layer::revealWhenVisible};

}  // namespace

TListBox::TListBox(TWindowsObject* parent, int id, int x, int y, int w, int h) : TWindow(parent, nullptr) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    // Sorting is on by default. buildList passes LBS_SORT to the view's constructor, so a caller
    // who wants another order must clear it before the element is made.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;
}

const char* TListBox::GetClassName() { return "LISTBOX"; }

const layer::CreationStep& TListBox::creationStep() { return kList; }

int TListBox::AddString(const char* text) {
    ListView* view = viewOf(this);
    if (!view) return LB_ERR;
    int index = view->lines()->add(text ? text : "");
    view->scheduleMerge();
    return index;
}

// Returns the total number of lines, not how many were added: 3 texts added to a list of 5 give 8.
// Null texts or a count of 0 leave the list alone and give the present total.
int TListBox::AddStrings(const char* const* texts, int count) {
    ListView* view = viewOf(this);
    if (!view) return LB_ERR;
    if (texts && count > 0) {
        view->lines()->addAll(texts, std::size_t(count));
        view->scheduleMerge();
    }
    return view->lines()->count();
}

int TListBox::AddLines(LineBatch& batch) {
    ListView* view = viewOf(this);
    if (!view) return LB_ERR;
    if (batch.size() > 0) {
        view->lines()->addBorrowed(batch);
        view->scheduleMerge();
    }
    return view->lines()->count();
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
    // A negative index clears the selection, but only -1 counts as success: -1 returns 0, -5
    // returns LB_ERR.
    if (index < 0) {
        view->selectRow(-1);
        return index == -1 ? 0 : LB_ERR;
    }
    // With 3 lines, 0 to 2 are accepted; 3 fails and leaves the selection as it was.
    if (index >= view->lines()->count()) return LB_ERR;
    view->selectRow(index);
    return index;
}

int TListBox::GetSelString(char* buffer, int size) {
    // GetSelIndex has merged the list, so the index still fits when GetString looks it up.
    int index = GetSelIndex();
    if (index < 0) return LB_ERR;
    return GetString(index, buffer, size);
}

int TListBox::GetString(int index, char* buffer, int size) {
    ListView* view = viewOf(this);
    if (!view || !buffer || size <= 0) return LB_ERR;
    view->mergeNow();
    const auto line = view->lines()->line(index);
    if (!line) return LB_ERR;
    return layer::copyText(*line, buffer, size);
}

int TListBox::GetStringLen(int index) {
    ListView* view = viewOf(this);
    if (!view) return LB_ERR;
    view->mergeNow();
    const auto line = view->lines()->line(index);
    // An empty line gives 0, which keeps it apart from LB_ERR for an index that has no line.
    return line ? int(line->size()) : LB_ERR;
}
