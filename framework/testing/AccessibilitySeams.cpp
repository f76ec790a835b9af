/*
 * Copies what Qt's accessibility interfaces report, and what widgets paint, into plain values that
 * a test can compare after the widgets have gone. The tree functions each pick a starting object,
 * ask Qt for its interface and pass it to nodeOf, which walks down recursively. Event recording
 * hooks a callback into ListAccessible that appends to one shared list, so it has to be switched
 * on before the action under test. The pixel and contrast functions grab a widget into an RGB32
 * image and read that.
 */
#include "AccessibilitySeams.h"
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <map>
#include "framework/Element.h"
#include "framework/HelpViewer.h"
#include "framework/LineModel.h"
#include "framework/ListAccessible.h"
#include "framework/ListView.h"

using namespace layer;

namespace layer {
HelpViewer* helpViewer();
}

namespace seams {

namespace {

// A role not listed keeps its number, so it can still be told apart: QAccessible::CheckBox, 0x2C,
// comes out as "role 44".
std::string roleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::List: return "list";
    case QAccessible::ListItem: return "list item";
    case QAccessible::MenuBar: return "menu bar";
    case QAccessible::PopupMenu: return "menu";
    case QAccessible::MenuItem: return "menu item";
    case QAccessible::Separator: return "separator";
    case QAccessible::Dialog: return "dialog";
    case QAccessible::Window: return "window";
    case QAccessible::Client: return "filler";
    case QAccessible::EditableText: return "text";
    case QAccessible::StaticText: return "label";
    case QAccessible::PushButton: return "push button";
    case QAccessible::Graphic: return "picture";
    case QAccessible::ScrollBar: return "scroll bar";
    case QAccessible::Grouping: return "grouping";
    case QAccessible::Tree: return "tree";
    case QAccessible::TreeItem: return "tree item";
    case QAccessible::Table: return "table";
    case QAccessible::Cell: return "cell";
    case QAccessible::Row: return "row";
    case QAccessible::ColumnHeader: return "column header";
    case QAccessible::TitleBar: return "title bar";
    case QAccessible::Pane: return "pane";
    case QAccessible::Document: return "document";
    default: return "role " + std::to_string(int(role));
    }
}

// The names come out in the order of the add calls, whatever order the states were set in; a state
// without a call here is dropped.
std::vector<std::string> stateNames(const QAccessible::State& s) {
    std::vector<std::string> out;
    auto add = [&out](bool on, const char* name) {
        if (on) out.emplace_back(name);
    };
    add(s.focusable, "focusable");
    add(s.focused, "focused");
    add(s.selectable, "selectable");
    add(s.selected, "selected");
    add(s.active, "active");
    add(s.invisible, "invisible");
    add(s.disabled, "disabled");
    add(s.readOnly, "read only");
    add(s.hasPopup, "has popup");
    add(s.modal, "modal");
    add(s.checkable, "checkable");
    add(s.checked, "checked");
    return out;
}

// Copies the interface's values, then does the same for its children one level deeper. A null or
// invalid interface gives a default node, with an empty role and no children, so callers need not
// check first.
AccessibleNode nodeOf(QAccessibleInterface* iface, int maxChildren, int depth) {
    AccessibleNode node;
    if (!iface || !iface->isValid()) return node;
    node.role = roleName(iface->role());
    node.name = iface->text(QAccessible::Name).toStdString();
    node.states = stateNames(iface->state());
    if (QAccessibleActionInterface* actions = iface->actionInterface()) {
        // Of several bindings for the press action, the first alone is kept.
        const QStringList keys = actions->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        if (!keys.isEmpty()) node.keyBinding = keys.front().toStdString();
    }
    // The full count is kept even when fewer children are copied: a list of 100 items read with
    // maxChildren 40 has childCount 100 and 40 entries in children.
    node.childCount = iface->childCount();
    // Bounds the recursion should interfaces nest very deeply or in a circle. The start is depth
    // 0, so nodes at depth 13 still get their role, name and child count, but no children.
    if (depth > 12) return node;
    for (int i = 0; i < std::min(node.childCount, maxChildren); ++i)
        node.children.push_back(nodeOf(iface->child(i), maxChildren, depth + 1));
    return node;
}

// The one list that the recorder fills and the functions below read and clear; being a local
// static, it is made on first use.
std::vector<AccessibleEventRecord>& recorded() {
    static std::vector<AccessibleEventRecord> events;
    return events;
}

std::string eventName(QAccessible::Event type) {
    switch (type) {
    case QAccessible::Focus: return "focus";
    case QAccessible::SelectionAdd: return "selection add";
    case QAccessible::SelectionRemove: return "selection remove";
    case QAccessible::Selection: return "selection";
    default: return "event " + std::to_string(int(type));
    }
}

// WCAG's relative luminance of an sRGB colour.
double luminance(QRgb c) {
    // Brings a channel from 0-255 to 0-1 and undoes the gamma curve. The switch falls between 10
    // (0.0392, divided by 12.92) and 11 (0.0431, raised to the power).
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// Putting the lighter colour on top makes the order of the arguments irrelevant and the result at
// least 1. Black against white gives 1.05 / 0.05 = 21; the added 0.05 also keeps black from
// dividing by zero.
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

bool AccessibleNode::has(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Searches depth first, a node before its children, and so gives the first match in reading order.
// The result points into this tree and is valid no longer than the tree itself, so keep the tree
// in a variable. Children cut off by maxChildren or the depth limit are not found.
const AccessibleNode* AccessibleNode::find(const std::string& wantedRole, const std::string& wantedName) const {
    if (role == wantedRole && (wantedName.empty() || name == wantedName)) return this;
    for (const AccessibleNode& c : children)
        if (const AccessibleNode* found = c.find(wantedRole, wantedName)) return found;
    return nullptr;
}

AccessibleNode accessibleTree(HWND window, int maxChildren) {
    Element* e = find(window);
    if (!e || !e->outer) return {};
    return nodeOf(QAccessible::queryAccessibleInterface(e->outer.data()), maxChildren, 0);
}

AccessibleNode applicationTree(int maxChildren) {
    return nodeOf(QAccessible::queryAccessibleInterface(qApp), maxChildren, 0);
}

AccessibleNode popupMenuAccessible(int maxChildren) {
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? nodeOf(QAccessible::queryAccessibleInterface(popup), maxChildren, 0) : AccessibleNode{};
}

AccessibleNode helpViewerAccessible(int maxChildren) {
    QWidget* viewer = helpViewer();
    return viewer ? nodeOf(QAccessible::queryAccessibleInterface(viewer), maxChildren, 0) : AccessibleNode();
}

// Reads one node without its children, as maxChildren is 0; childCount still tells how many there
// are.
AccessibleNode accessibleFocus() {
    QWidget* focus = QApplication::focusWidget();
    QAccessibleInterface* iface = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    if (!iface) return {};
    // A list keeps the keyboard focus on its widget while one item is current, so the item is
    // preferred when the interface names one.
    if (QAccessibleInterface* item = iface->focusChild()) iface = item;
    return nodeOf(iface, 0, 0);
}

// Switching either way empties the list, so read the events before turning recording off.
void recordAccessibleEvents(bool on) {
    recorded().clear();
    if (!on) {
        ListAccessible::setRecorder({});
        return;
    }
    // Role and name are copied while the event is being sent, as the item may have changed or gone
    // by the time the test looks. They stay empty when the event leads to no interface.
    ListAccessible::setRecorder([](QAccessibleEvent* event) {
        AccessibleEventRecord record;
        record.type = eventName(event->type());
        record.child = event->child();
        if (QAccessibleInterface* iface = event->accessibleInterface()) {
            record.role = roleName(iface->role());
            record.name = iface->text(QAccessible::Name).toStdString();
        }
        recorded().push_back(record);
    });
}

// This is the live list, not a copy: later events and clearing show through the reference.
const std::vector<AccessibleEventRecord>& accessibleEventsRecorded() { return recorded(); }

void clearAccessibleEvents() { recorded().clear(); }

// Gives the pixels row by row from the top, left to right, in device pixels: a line of 100 by 20
// on a screen of scale 2 yields 200 * 40 = 8000 values. Empty when the window is no item view.
std::vector<unsigned> linePixels(HWND listBox, int line) {
    auto* view = qobject_cast<QAbstractItemView*>(widgetOf(listBox));
    if (!view) return {};
    // Has to come before the rectangles are read, since preparing the list can change where its
    // lines lie.
    if (auto* list = dynamic_cast<ListView*>(view)) list->prepareForInput();
    QRect rect;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        rect |= view->visualRect(view->model()->index(line, column));
    // The cells settle top and height alone; the width is the whole viewport's, so the painting
    // beside the last column counts too. What is scrolled out of sight is cut off.
    rect = QRect(0, rect.top(), view->viewport()->width(), rect.height()).intersected(view->viewport()->rect());
    const QImage shot = view->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<unsigned> pixels;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) pixels.push_back(shot.pixel(x, y));
    return pixels;
}

// The light palette is asked of the current style again, so nothing has to be saved when the dark
// one is set.
void useDarkPalette(bool dark) {
    ensureWindowSystem();
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}

std::vector<LabelContrast> labelContrasts(HWND window) {
    std::vector<LabelContrast> out;
    Element* e = find(window);
    if (!e || !e->outer) return out;
    QWidget* top = e->outer;
    // Texts still waiting to be shown have to reach their labels before the window is grabbed, or
    // the image would lack them.
    showPendingTexts(e);
    const QImage shot = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shot.devicePixelRatio();
    for (QLabel* label : top->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(top) || label->text().trimmed().isEmpty()) continue;
        // Label positions are in logical pixels, the image in device pixels: at scale 2 a label at
        // (10, 20) of 50 by 16 covers (20, 40) and 100 by 32.
        const QRect area(label->mapTo(top, QPoint(0, 0)) * scale, label->size() * scale);
        // The commonest colour is the background; the text is the pixel
        // farthest from it.
        std::map<QRgb, int> counts;
        // A label reaching past the right or bottom edge is counted up to the edge; one wholly
        // beyond it leaves counts empty and is skipped.
        for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < shot.width(); ++x) ++counts[shot.pixel(x, y)];
        if (counts.empty()) continue;
        // When two colours are equally common, the one with the smaller QRgb value wins, as the
        // map is ordered and max_element keeps the first.
        const QRgb background =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        // 1 is the contrast of a colour with itself, so a label painted in a single colour reports
        // 1.
        double best = 1;
        for (const auto& [colour, n] : counts) best = std::max(best, contrast(colour, background));
        out.push_back({label->text().toStdString(), best});
    }
    return out;
}

}  // namespace seams
