#pragma once
#include <QString>
#include <QWidget>

class QTextBrowser;

// The help viewer: a help file (HTML) with Back and Contents buttons, one
// window reused for every request.
class HelpViewer : public QWidget {
public:
    HelpViewer();
    // The file from its start, or at the anchor of a topic.
    void showContents(const QString& path, const QString& fileName, const QString& topic = QString());
    void showHelpOnHelp(const QString& fileName);
    QString page() const { return page_; }
    QString documentTitle() const;
    QString topic() const;   // the anchor shown, empty at the start of the file
    int scrolled() const;    // how far down the page is scrolled, in pixels
    bool textHasFocus() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;   // Escape closes it

private:
    QTextBrowser* browser_;
    QString path_;
    QString page_;
};
