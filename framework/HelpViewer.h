#pragma once
#include <QString>
#include <QWidget>

class QTextBrowser;

// The help viewer: a help file (HTML) with Back and Contents buttons, one
// window reused for every request.
class HelpViewer : public QWidget {
public:
    HelpViewer();
    void showContents(const QString& path, const QString& fileName);
    void showHelpOnHelp(const QString& fileName);
    QString page() const { return page_; }
    QString documentTitle() const;

private:
    QTextBrowser* browser_;
    QString path_;
    QString page_;
};
