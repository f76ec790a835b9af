/*
 * Shows an HTML help file, or a built-in page about using help, in a single QTextBrowser. Both
 * show methods load their page, record it in page_ and bring the window to the front with the
 * focus in the text. path_ remembers the last file for the Contents button and stays as it was
 * while the built-in page is shown. Title, anchor and scroll position are read back from the
 * browser, not stored here.
 */
#include "HelpViewer.h"
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const kHelpOnHelp =
    "<html><head><title>Using help</title></head><body>"
    "<h1>Using help</h1>"
    "<p>The help window shows the program's help file. Underlined words are links: "
    "click one to go to the topic it names.</p>"
    "<p><b>Contents</b> goes back to the first page of the help file. "
    "<b>Back</b> goes back to the page shown before.</p>"
    "<p>Use the scroll bar, the arrow keys or Page Up and Page Down to read a long page. "
    "Close the help window (Escape) when you are done; the program goes on as before.</p>"
    "</body></html>";

}  // namespace

HelpViewer::HelpViewer() {
    // Closing only hides the window, so the same object can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(browser_, 1);
    // No page has been left yet; from here on backwardAvailable switches the button.
    back->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(contents, &QPushButton::clicked, this, [this] {
        // Before a file has been shown, Contents falls back to the built-in page.
        if (!path_.isEmpty()) browser_->setSource(QUrl::fromLocalFile(path_), QTextDocument::HtmlResource);
        else showHelpOnHelp(QString());
    });
    resize(640, 480);
}

void HelpViewer::showContents(const QString& path, const QString& fileName, const QString& topic) {
    path_ = path;
    page_ = path;
    setWindowTitle(QStringLiteral("Help \u2014 ") + fileName);
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    QUrl url = QUrl::fromLocalFile(path);
    if (!topic.isEmpty()) url.setFragment(topic);
    // The type is given so that the file is read as HTML whatever its extension.
    browser_->setSource(url, QTextDocument::HtmlResource);
    // The same page again does not scroll by itself.
    if (!topic.isEmpty()) browser_->scrollToAnchor(topic);
    else browser_->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
    browser_->setFocus(Qt::OtherFocusReason);   // the arrow and page keys scroll at once
}

void HelpViewer::showHelpOnHelp(const QString& fileName) {
    // A fixed marker in place of a path; path_ is left alone so that Contents still leads to the
    // file.
    page_ = QStringLiteral("help on help");
    setWindowTitle(fileName.isEmpty() ? QStringLiteral("Help") : QStringLiteral("Help \u2014 ") + fileName);
    browser_->setHtml(QString::fromLatin1(kHelpOnHelp));
    show();
    raise();
    activateWindow();
    browser_->setFocus(Qt::OtherFocusReason);   // the arrow and page keys scroll at once
}

QString HelpViewer::documentTitle() const { return browser_->documentTitle(); }

QString HelpViewer::topic() const { return browser_->source().fragment(); }

int HelpViewer::scrolled() const { return browser_->verticalScrollBar()->value(); }

// Asks which child of this window holds its focus, which has an answer even while another window
// is active.
bool HelpViewer::textHasFocus() const { return focusWidget() == browser_; }

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // Escape with a modifier held goes to the base class like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
