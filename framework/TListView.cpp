/*
 * Backs a report list object with a ReportView widget. Column titles, widths, looks and tooltips
 * collect in the object's vectors, and buildReport hands them to the view when the element is
 * made. From then on rows, cells and selection live only in the view, so each row method looks the
 * view up through HWindow and falls back to LB_ERR, an empty string or no action without one.
 * Clicks travel the other way, from Qt signals to notifications for the parent.
 */
#include "TListView.h"
#include <QHeaderView>
#include "Element.h"
#include "ReportCells.h"
#include "ReportView.h"

using namespace layer;

struct TListViewAccess {
    static void setClicked(TListView& view, int column) { view.clicked_ = column; }
    static const std::vector<std::string>& titles(TListView& view) { return view.titles_; }
    static const std::vector<int>& widths(TListView& view) { return view.widths_; }
    static const std::vector<unsigned>& looks(TListView& view) { return view.looks_; }
    static const std::vector<std::string>& toolTips(TListView& view) { return view.toolTips_; }
};

// Looks reach the view as bare unsigned numbers, so both enums must keep equal values; a mismatch
// stops the build here.
static_assert(unsigned(TListView::LookNumber) == unsigned(ReportCells::number) &&
              unsigned(TListView::LookCutInMiddle) == unsigned(ReportCells::cutInMiddle));

namespace {

// Null when the widget is not a ReportView, which is why callers test the result.
ReportView* viewOf(const TListView* list) { return dynamic_cast<ReportView*>(widgetOf(list->HWindow)); }

bool buildReport(ElementState& state, TWindowsObject& object, bool) {
    auto& list = static_cast<TListView&>(object);
    const TWindowAttr& attr = list.Attr;
    auto* view = new ReportView(parentWidgetOf(object.Parent));
    if (!(attr.Style & WS_BORDER)) view->setFrameShape(QFrame::NoFrame);
    view->setSortable(!(attr.Style & LVS_NOSORTHEADER));
    view->setColumns(TListViewAccess::titles(list), TListViewAccess::widths(list), TListViewAccess::looks(list));
    const std::vector<std::string>& tips = TListViewAccess::toolTips(list);
    // The tooltip's place in the vector is its column number, so columns without one are skipped,
    // not closed up.
    for (std::size_t c = 0; c < tips.size(); ++c)
        if (!tips[c].empty()) view->setColumnToolTip(int(c), tips[c]);
    placeControl(state, view, attr);
    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [view](const QModelIndex&) { notifyParent(view, LBN_DBLCLK); });
    // The view is also the connection's context object, so the connection ends with it.
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [view](int column) {
        Element* e = elementOfWidget(view);
        if (!e || !e->object) return;
        // Stored before the parent is notified, so that its handler already reads the new column
        // from ClickedColumn().
        TListViewAccess::setClicked(static_cast<TListView&>(*e->object), column);
        notifyParent(view, LVN_COLUMNCLICK);
    });
    return true;
}

const CreationStep kReport{buildReport, nullptr, revealWhenVisible};

}  // namespace

TListView::TListView(TWindowsObject* parent, int id, int x, int y, int w, int h) : TWindow(parent, nullptr) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL;
}

const char* TListView::GetClassName() { return "SysListView32"; }

const CreationStep& TListView::creationStep() { return kReport; }

// Pushes to three vectors together, keeping one index for one column. A null title or tooltip is
// stored as empty text.
void TListView::AddColumn(const char* title, int width, const char* toolTip) {
    titles_.emplace_back(title ? title : "");
    widths_.push_back(width);
    toolTips_.emplace_back(toolTip ? toolTip : "");
}

void TListView::SetColumnLook(int column, unsigned look) {
    if (column < 0) return;
    // Grows only as far as needed: a look for column 2 on an empty vector makes three entries, 0
    // and 1 being LookPlain. The vector may thus stay shorter than titles_.
    if (looks_.size() <= std::size_t(column)) looks_.resize(std::size_t(column) + 1, LookPlain);
    looks_[std::size_t(column)] = look;
}

void TListView::SetRows(const std::vector<std::vector<std::string>>& rows,
                        const std::vector<std::vector<std::string>>& tips) {
    if (ReportView* view = viewOf(this)) view->setRows(rows, tips);
}

int TListView::AddRow(const std::vector<std::string>& cells) {
    ReportView* view = viewOf(this);
    return view ? view->addRow(cells) : LB_ERR;
}

void TListView::ClearList() {
    if (ReportView* view = viewOf(this)) view->clearRows();
}

int TListView::GetCount() {
    ReportView* view = viewOf(this);
    return view ? view->rowCount() : LB_ERR;
}

int TListView::GetSelIndex() {
    ReportView* view = viewOf(this);
    if (!view) return LB_ERR;
    const int row = view->selectedRow();
    return row < 0 ? LB_ERR : row;
}

int TListView::SetSelIndex(int index) {
    ReportView* view = viewOf(this);
    if (!view) return LB_ERR;
    // Any negative index clears the selection, but only -1 counts as success: -1 returns 0, -5
    // returns LB_ERR.
    if (index < 0) {
        view->selectRow(-1);
        return index == -1 ? 0 : LB_ERR;
    }
    // With three rows, index 3 is refused and the present selection stays.
    if (index >= view->rowCount()) return LB_ERR;
    view->selectRow(index);
    return index;
}

std::string TListView::GetCell(int row, int column) {
    ReportView* view = viewOf(this);
    return view ? view->cell(row, column) : std::string();
}

void TListView::ShowSortColumn(int column, bool descending) {
    if (ReportView* view = viewOf(this)) view->showSortColumn(column, descending);
}
