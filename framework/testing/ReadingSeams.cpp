/*
 * Reports what windows show, as plain values a test can compare. Handles are resolved to widgets,
 * and one that leads to no suitable widget gives an empty or default result instead of a failure.
 * List functions about scrolling go through preparedList(), so their numbers come from a prepared
 * view. Paint recording keeps its list in paints(), filled by an application-wide event filter
 * that recordPaints() installs and removes.
 */
#include "framework/testing/ReadingSeams.h"
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include "framework/Element.h"
#include "framework/HelpViewer.h"
#include "framework/ListView.h"
#include "framework/testing/InputEvents.h"

namespace layer {

HelpViewer* helpViewer();   // Help.cpp

}  // namespace layer

using namespace layer;

namespace seams {

std::string shownText(HWND window) {
    Element* e = find(window);
    showPendingTexts(e);
    return e ? e->shown.toStdString() : std::string();
}

std::string shownLine(HWND listBox, int index) {
    auto* view = dynamic_cast<ListView*>(widgetOf(listBox));
    if (!view) return {};
    // Merged before the model is read; the text needs no more preparation than that.
    view->mergeNow();
    return view->model()->data(view->model()->index(index, 0), Qt::DisplayRole).toString().toStdString();
}

FontView fontOf(HWND window) {
    FontView v;
    QWidget* w = widgetOf(window);
    if (!w) return v;
    // QFontInfo describes the font Qt actually matched, so the family can differ from the one
    // asked for.
    QFontInfo info(w->font());
    v.family = info.family().toStdString();
    v.pixelHeight = info.pixelSize();
    v.bold = info.bold();
    v.fixedPitch = info.fixedPitch();
    return v;
}

// The qualification matters: the bare name would find this function and call itself without end.
bool fontHandleValid(HFONT font) { return layer::fontHandleValid(font); }

int horizontalScrollRange(HWND listBox) {
    ListView* view = preparedList(listBox);
    if (!view) return 0;
    return view->horizontalScrollBar()->maximum();
}

int topLine(HWND listBox) {
    ListView* view = preparedList(listBox);
    // -1 tells "no list" apart from a list standing at row 0.
    if (!view) return -1;
    return view->topRow();
}

int linesShown(HWND listBox) {
    ListView* view = preparedList(listBox);
    if (!view) return 0;
    return view->linesPerPage();
}

bool horizontalScrollBarShown(HWND listBox) {
    ListView* view = preparedList(listBox);
    if (!view) return false;
    // Judged by policy and range, not by the bar's visibility, which would be false while the list
    // is not on screen.
    return view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
           view->horizontalScrollBar()->maximum() > 0;
}

HelpViewerView helpViewer() {
    HelpViewerView v;
    HelpViewer* viewer = layer::helpViewer();
    if (!viewer) return v;
    v.open = viewer->isVisible();
    v.caption = viewer->windowTitle().toStdString();
    v.page = viewer->page().toStdString();
    v.title = viewer->documentTitle().toStdString();
    v.topic = viewer->topic().toStdString();
    v.scrolled = viewer->scrolled();
    v.keysScroll = viewer->textHasFocus();
    return v;
}

std::string hoverToolTip(HWND window) {
    QWidget* w = widgetOf(window);
    if (!w) return {};
    QToolTip::hideText();
    // The help event the window system's hover makes, at the window's middle.
    const QPoint at(w->width() / 2, w->height() / 2);
    QHelpEvent hover(QEvent::ToolTip, at, w->mapToGlobal(at));
    // sendEvent() returns after the widget has handled the event, so a tip it put up can be read
    // at once.
    QCoreApplication::sendEvent(w, &hover);
    QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    // What the tip shows: a text the tip takes for markup shows as its document's text.
    if (Qt::mightBeRichText(text)) {
        // For example "<b>Open</b>" is returned as "Open".
        QTextDocument shown;
        shown.setHtml(text);
        text = shown.toPlainText();
    }
    return text.toStdString();
}

namespace {

std::vector<PaintRecord>& paints() {
    static std::vector<PaintRecord> records;
    return records;
}

// Notes paint events of widgets that belong to an element. It returns false on every path, so the
// event still reaches its widget.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        Element* element = elementOfWidget(widget);
        if (!element) return false;
        std::string text;
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text().toStdString();
        paints().push_back({element->hwnd, element->controlId, text});
        return false;
    }
};

}  // namespace

// Either call empties the list, so the records must be read before recording is switched off.
// Repeating a call with the same value installs or removes nothing twice.
void recordPaints(bool on) {
    // qApp must exist before a filter can be installed on it.
    ensureWindowSystem();
    static PaintWatch* watch = nullptr;
    if (on && !watch) {
        watch = new PaintWatch;
        qApp->installEventFilter(watch);
    } else if (!on && watch) {
        qApp->removeEventFilter(watch);
        delete watch;
        watch = nullptr;
    }
    paints().clear();
}

const std::vector<PaintRecord>& paintsRecorded() { return paints(); }

}  // namespace seams
