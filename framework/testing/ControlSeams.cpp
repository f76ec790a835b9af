/*
 * Drives edit fields and report lists, and reads report lists back as plain values. Each report
 * function turns its handle into a ReportView through reportOf and gives an empty or neutral
 * result when the window is something else. Typing and clicking go through the event helpers of
 * InputEvents, so the widgets handle them as ordinary input.
 */
#include "ControlSeams.h"
#include <QHeaderView>
#include "InputEvents.h"
#include "framework/Element.h"
#include "framework/ReportView.h"

using namespace layer;

namespace seams {

namespace {

ReportView* reportOf(HWND listView) { return dynamic_cast<ReportView*>(widgetOf(listView)); }

}  // namespace

// The key code ignores case while the event's text carries it: "b" and "B" both send Key_A + 1
// without Shift, with the text "b" or "B". Characters other than A to Z, ASCII digits and space go
// as Key_unknown and count by their text alone.
void typeText(HWND edit, const std::string& text) {
    QWidget* w = widgetOf(edit);
    if (!w) return;
    const QString chars = QString::fromUtf8(text.data(), qsizetype(text.size()));
    for (QChar c : chars) {
        int key = Qt::Key_unknown;
        if (c.isLetter() && c.toUpper().unicode() >= 'A' && c.toUpper().unicode() <= 'Z')
            key = Qt::Key_A + (c.toUpper().unicode() - 'A');
        else if (c.isDigit() && c.unicode() < 128) key = Qt::Key_0 + (c.unicode() - '0');
        else if (c == QLatin1Char(' ')) key = Qt::Key_Space;
        sendKeyEvents(w, key, Qt::NoModifier, QString(c));
    }
}

std::vector<std::string> columnTitles(HWND listView) {
    std::vector<std::string> out;
    if (ReportView* view = reportOf(listView))
        for (int c = 0; c < view->columnCount(); ++c) out.push_back(view->columnTitle(c));
    return out;
}

std::vector<std::vector<std::string>> shownRows(HWND listView) {
    std::vector<std::vector<std::string>> out;
    if (ReportView* view = reportOf(listView)) {
        for (int r = 0; r < view->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < view->columnCount(); ++c) row.push_back(view->cell(r, c));
            out.push_back(std::move(row));
        }
    }
    return out;
}

// For a window that is no report list the result is -1 and *descending is left untouched.
int sortColumnShown(HWND listView, bool* descending) {
    ReportView* view = reportOf(listView);
    return view ? view->sortColumnShown(descending) : -1;
}

ShownCell shownCell(HWND listView, int row, int column) {
    ReportView* view = reportOf(listView);
    if (!view) return {};
    const ReportView::ShownCell shown = view->shownCell(row, column);
    return {shown.text, shown.toolTip, shown.rightAligned};
}

void setColumnWidth(HWND listView, int column, int width) {
    if (ReportView* view = reportOf(listView)) view->setColumnWidth(column, width);
}

int columnWidth(HWND listView, int column) {
    ReportView* view = reportOf(listView);
    return view ? view->columnWidth(column) : 0;
}

bool headingFits(HWND listView, int column) {
    ReportView* view = reportOf(listView);
    return view && view->headingFits(column);
}

void clickColumnHeader(HWND listView, int column) {
    ReportView* view = reportOf(listView);
    if (!view || column < 0 || column >= view->columnCount()) return;
    QHeaderView* header = view->header();
    // A header that has not been laid out yet has no usable size; it gets one here, because the
    // click below is aimed at half its height.
    if (header->width() <= 1) header->resize(view->width(), header->sizeHint().height());
    // The middle of the section: one that starts at 100 and is 60 wide is clicked at 130. The
    // position already takes scrolling into account.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    sendClick(header->viewport(), QPoint(x, header->height() / 2), false);
}

// Passing a view instead of a handle selects the overload in InputEvents, so this does not call
// itself; that one ignores a null view.
void doubleClickRow(HWND listView, int row) { seams::doubleClickRow(reportOf(listView), row); }

}  // namespace seams
