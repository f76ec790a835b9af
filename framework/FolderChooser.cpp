/*
 * Passes the request for a folder to the driver, and provides the Qt dialog that asks the user and
 * gives the choice back as UTF-8.
 */
#include "FolderChooser.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include "Driver.h"
#include "Element.h"

bool ChooseFolder(HWND owner, const char* caption, const std::string& start, std::string& folder) {
    return layer::driver().chooseFolder(owner, caption ? caption : "", start, folder);
}

namespace layer {

bool runFolderChooser(HWND owner, const std::string& caption, const std::string& start, std::string& folder) {
    ensureWindowSystem();
    QWidget* parent = nullptr;
    // An owner without a widget leaves parent null, and the dialog opens without an owner window.
    if (QWidget* w = widgetOf(owner)) parent = w->window();
    QString from = QString::fromUtf8(start.c_str());
    if (from.isEmpty() || !QFileInfo(from).isDir()) from = QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, QString::fromUtf8(caption.c_str()), from,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty()) return false;
    // cleanPath removes doubled and trailing slashes: /home/a//b/ becomes /home/a/b.
    const QByteArray bytes = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()).toUtf8();
    folder.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

}  // namespace layer
