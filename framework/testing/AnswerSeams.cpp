/*
 * Puts a test's answers and settings into the state of the installed TestDriver, and reads the
 * records of boxes and help requests back from it. Nearly all functions just set or return one
 * part of that state, so a setting holds until it is replaced or the driver is reset.
 * textsOfRealBoxes alone runs code: it lets real boxes open and closes them from a timer.
 */
#include "framework/testing/AnswerSeams.h"
#include <algorithm>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include "framework/testing/TestDriver.h"

namespace seams {

namespace {

TestDriver::State& seamState() { return TestDriver::installed().state; }

}  // namespace

void answerBoxes(BoxAnswer answer) { seamState().boxAnswer = std::move(answer); }
const std::vector<BoxRecord>& boxesShown() { return seamState().boxes; }
void clearBoxesShown() { seamState().boxes.clear(); }

// show() blocks inside a box's own event loop; the timer keeps firing there, reads the box and
// ends it, which lets show() go on to the next one.
std::vector<std::string> textsOfRealBoxes(const std::function<void()>& show) {
    BoxAnswer answering = std::move(seamState().boxAnswer);
    // A moved-from std::function has no promised content, so it is emptied explicitly to get real
    // boxes.
    seamState().boxAnswer = {};
    std::vector<std::string> texts;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QString text = label ? label->text() : box->text();
        const Qt::TextFormat format = label ? label->textFormat() : box->textFormat();
        // Formatted text is reduced to the plain words a user sees; AutoText counts as formatted
        // when Qt would guess so.
        if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument shown;
            shown.setHtml(text);
            text = shown.toPlainText();
        }
        texts.push_back(text.toStdString());
        box->done(0);
    });
    poll.start();
    show();
    poll.stop();
    seamState().boxAnswer = std::move(answering);
    return texts;
}

void answerDialogs(DialogAnswer answer) { seamState().dialogAnswer = std::move(answer); }

void useTestClock(DWORD start, std::function<void(DWORD deadline)> onWait) {
    seamState().testClock = true;
    seamState().clock = start;
    seamState().onWait = std::move(onWait);
}
void advanceTestClock(DWORD ms) { seamState().clock += ms; }
void advanceTestClockOnRead(DWORD ms) { seamState().stepPerRead = ms; }
void useRealClock() {
    seamState().testClock = false;
    seamState().onWait = nullptr;
}

// A negative count is taken as 0, which refuses nothing.
void refuseTimers(int n) { seamState().refuseTimers = std::max(0, n); }
void failCreations(int n) { seamState().failCreations = std::max(0, n); }

void answerHelp(std::function<bool(const HelpRecord&)> handler) { seamState().helpHandler = std::move(handler); }
const std::vector<HelpRecord>& helpShown() { return seamState().helps; }

void setScreenSize(int width, int height) {
    seamState().screenWidth = width;
    seamState().screenHeight = height;
}

void setHelpFolders(std::vector<std::string> folders) {
    seamState().helpFolders = std::move(folders);
    // The flag is kept apart from the list so that an empty list still counts as set.
    seamState().helpFoldersSet = true;
}

}  // namespace seams
