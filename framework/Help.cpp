// The help viewer, found and opened on a help file.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QWindow>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include "Element.h"
#include "HelpViewer.h"

namespace layer {
namespace {

QPointer<HelpViewer>& viewer() {
    static QPointer<HelpViewer> v;
    return v;
}

// The file beside the program, else in the data folder; the name in any
// letter case.
QString findHelpFile(const std::string& name) {
    QString file = QString::fromUtf8(name.c_str());
    if (file.contains(QLatin1Char('/'))) return QFileInfo(file).isFile() ? file : QString();
    for (const std::string& folder : driver().helpFolders()) {
        QDir dir(QString::fromUtf8(folder.c_str()));
        if (QFileInfo(dir.filePath(file)).isFile()) return dir.filePath(file);
        for (const QString& entry : dir.entryList(QDir::Files))
            if (entry.compare(file, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return QString();
}

// The topic a context number names: the help file maps numbers to its
// anchors with lines <meta name="context" content="NUMBER ANCHOR">.
QString topicOf(const QString& path, DWORD context) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    static const QRegularExpression map(
        QStringLiteral("<meta\\s+name=\"context\"\\s+content=\"(\\d+)\\s+([^\"\\s]+)\""),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = map.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).toULong() == context) return m.captured(2);
    }
    return QString();
}

// A viewer coming up stands over its owner's window (or the screen's middle).
HelpViewer* openViewer(HWND owner) {
    if (!viewer()) viewer() = new HelpViewer;
    // Asked for from inside a modal dialog, it must not be shut out by it.
    viewer()->winId();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != viewer() && viewer()->windowHandle()) {
        modal->winId();
        viewer()->windowHandle()->setTransientParent(modal->windowHandle());
    }
    if (!viewer()->isVisible()) {
        // Never larger than the screen less room for its title bar.
        const int decoration = decorationAllowance();
        const QSize most(std::max(200, screenWidth() - decoration / 4), std::max(150, screenHeight() - decoration));
        viewer()->resize(viewer()->size().boundedTo(most));
        QRect over(0, 0, screenWidth(), screenHeight());
        if (Element* e = find(owner); e && e->outer) over = e->outer->window()->frameGeometry();
        QSize size = viewer()->size();
        viewer()->move(over.x() + std::max(0, (over.width() - size.width()) / 2),
                       over.y() + std::max(0, (over.height() - size.height()) / 2));
    }
    return viewer();
}

}  // namespace

HelpViewer* helpViewer() { return viewer().data(); }

void resetHelp() {
    if (viewer()) {
        viewer()->hide();
        viewer()->deleteLater();
    }
    viewer() = nullptr;
}

bool showHelp(HWND owner, const std::string& file, UINT command, DWORD data) {
    ensureWindowSystem();
    if (command == HELP_HELPONHELP) {
        openViewer(owner)->showHelpOnHelp(QString::fromUtf8(file.c_str()));
        return true;
    }
    QString path = findHelpFile(file);
    if (path.isEmpty()) {
        std::string text = "Cannot find the help file " + file + ".";
        MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONSTOP);
        return false;
    }
    QString topic;
    if (command == HELP_CONTEXT) {
        topic = topicOf(path, data);
        if (topic.isEmpty()) {
            std::string text = "The help file " + file + " has no topic numbered " + std::to_string(data) + ".";
            MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONSTOP);
            return false;
        }
    }
    openViewer(owner)->showContents(path, QFileInfo(QString::fromUtf8(file.c_str())).fileName(), topic);
    return true;
}

}  // namespace layer

bool WinHelp(HWND owner, const char* helpFile, UINT command, DWORD data) {
    return layer::driver().openHelp(owner, helpFile ? helpFile : "", command, data);
}
