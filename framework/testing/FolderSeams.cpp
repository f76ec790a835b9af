/*
 * Sets the answer to the folder chooser and returns the requests recorded, both kept in the
 * installed TestDriver's state, and reads accessible names and column tooltips straight from the
 * widgets.
 */
#include "framework/testing/FolderSeams.h"
#include <QAbstractItemModel>
#include <QWidget>
#include "framework/Element.h"
#include "framework/ReportView.h"
#include "framework/testing/TestDriver.h"

namespace seams {

void answerFolderChooser(FolderAnswer answer) { TestDriver::installed().state.folderAnswer = std::move(answer); }

const std::vector<FolderRequest>& folderRequests() { return TestDriver::installed().state.folderRequests; }

std::string accessibleName(HWND window) {
    QWidget* w = layer::widgetOf(window);
    return w ? w->accessibleName().toStdString() : std::string();
}

// Asks the model for the header's tooltip; a column without one gives an invalid QVariant, which
// turns into "".
std::string columnToolTip(HWND listView, int column) {
    auto* view = dynamic_cast<ReportView*>(layer::widgetOf(listView));
    if (!view || !view->model()) return {};
    return view->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString();
}

}  // namespace seams
