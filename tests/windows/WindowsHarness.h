#pragma once
// What the window tests share: the program's fixture (folders, settings and
// the reset between tests), a catalogs folder of their own, a small frame that answers the open requests as the program's
// frame does, recorded boxes and dialogs, and ways to find the windows made.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/TApplication.h"
#include "framework/TMDIFrame.h"
#include "framework/testing/TestSeams.h"
#include "tests/common/CatalogText.h"
#include "tests/common/ProgramTest.h"
#include "windows/HandOver.h"
#include "windows/TCatalogWnd.h"
#include "windows/TDetailWnd.h"
#include "windows/TErrorDialog.h"
#include "windows/TIdxWindow.h"

namespace harness {

namespace fs = std::filesystem;

using fixture::catalogText;
using fixture::EntryText;

// An entry of that title with an owner and a file of its own.
inline EntryText entry(const std::string& title, std::vector<std::string> description = {"Text."}) {
    static int serial = 0;
    ++serial;
    EntryText e;
    e.owner = "7000," + std::to_string(serial);
    e.file = "F" + std::to_string(serial) + ".ZIP";
    e.title = title;
    e.description = std::move(description);
    return e;
}

// Answers the open requests as the program's frame does: one new window for
// each request, for whatever the slot holds.
class TestFrame : public TMDIFrame {
public:
    TestFrame() : TMDIFrame("Test frame", "MAIN_MENU") {
        Respond(WM_OPENCATALOG, &TestFrame::openCatalog);
        Respond(WM_OPENENTRY, &TestFrame::openEntry);
    }
    void SetupWindow() override {
        TMDIFrame::SetupWindow();
        index = new TIdxWindow(this, "Available catalogs");
        GetApplicationObject()->MakeWindow(index);
        handover::frameWindow = HWindow;
    }
    void openCatalog(RTMessage) {
        ++catalogRequests;
        GetApplicationObject()->MakeWindow(new TCatalogWnd(this, handover::currentCatalog));
    }
    void openEntry(RTMessage) {
        ++entryRequests;
        GetApplicationObject()->MakeWindow(new TDetailWnd(this, handover::currentEntry));
    }

    TIdxWindow* index = nullptr;
    int catalogRequests = 0;
    int entryRequests = 0;
};

struct DialogRecord {
    std::string caption;
    std::string text;   // of control 9011
};

class WindowsTest : public fixture::ProgramTest {
protected:
    void SetUp() override {
        fixture::ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        cats = catalogsFolder();
        seams::answerBoxes([](const seams::BoxRecord&) { return IDOK; });
        seams::answerDialogs([this](TWindowsObject& dialog) {
            DialogRecord record;
            char buffer[4096] = {};
            GetWindowText(dialog.HWindow, buffer, sizeof buffer);
            record.caption = buffer;
            buffer[0] = '\0';
            GetDlgItemText(dialog.HWindow, TErrorDialog::textControl, buffer, sizeof buffer);
            record.text = buffer;
            dialogs.push_back(record);
            if (onDialog) onDialog(dialog);
            return IDOK;
        });
        app = std::make_unique<TApplication>("Window tests", nullptr, nullptr, "", SW_SHOWNORMAL);
    }

    void TearDown() override {
        if (app) app->MainWindow = nullptr;   // the layer deletes the frame's object itself
        if (frame && IsWindow(frameWindow)) DestroyWindow(frameWindow);
        seams::runPending();
        frame = nullptr;
        fixture::ProgramTest::TearDown();
    }

    void write(const std::string& name, const std::string& bytes) { writeFile(cats / name, bytes); }

    // Makes and shows the frame; its index window scans the catalogs folder.
    void start() {
        frame = new TestFrame;
        ASSERT_NE(app->MakeWindow(frame), nullptr);
        frameWindow = frame->HWindow;
        app->MainWindow = frame;   // where the focus is looked for when no window is active
        ShowWindow(frameWindow, SW_SHOWNORMAL);
        seams::runPending();
        ASSERT_NE(frame->index, nullptr);
    }

    TIdxWindow& index() { return *frame->index; }

    std::vector<std::string> lines(TListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            std::vector<char> text(std::size_t(list.GetStringLen(i)) + 1, '\0');
            list.GetString(i, text.data(), int(text.size()));
            out.emplace_back(text.data());
        }
        return out;
    }

    int lineOf(TListBox& list, const std::string& text) {
        std::vector<std::string> all = lines(list);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == text) return int(i);
        return -1;
    }

    template <class W>
    std::vector<W*> live() {
        return frame ? liveChildren<W>(*frame) : std::vector<W*>{};
    }

    TCatalogWnd* catalogWindow(const std::string& caption) {
        for (TCatalogWnd* w : live<TCatalogWnd>())
            if (captionOf(w->HWindow) == caption) return w;
        return nullptr;
    }

    TDetailWnd* detailWindow(const std::string& caption) {
        for (TDetailWnd* w : live<TDetailWnd>())
            if (captionOf(w->HWindow) == caption) return w;
        return nullptr;
    }

    static std::string captionOf(HWND window) {
        char buffer[1024] = {};
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }

    // Double-clicks the line of that text, as a user would, and serves the queue.
    void choose(TListBox& list, const std::string& text) {
        const int line = lineOf(list, text);
        ASSERT_GE(line, 0) << text;
        seams::doubleClickLine(list.HWindow, line);
        seams::runPending();
    }

    // Selects the line and presses Enter in the list.
    void enter(TListBox& list, const std::string& text, int times = 1) {
        const int line = lineOf(list, text);
        ASSERT_GE(line, 0) << text;
        list.SetSelIndex(line);
        SetFocus(list.HWindow);
        for (int i = 0; i < times; ++i) seams::pressKey(list.HWindow, VK_RETURN);
        seams::runPending();
    }

    // Opens the catalog of that title and returns its window.
    TCatalogWnd* openCatalog(const std::string& title) {
        choose(*index().list, title);
        return catalogWindow(title);
    }

    // Serves the queue one message at a time until the window of the catalog
    // of that title shows its entries (the build's progress box is still up
    // then: it closes only after); the window last seen when the queue runs dry.
    TCatalogWnd* serveUntilFilled(const std::string& title) {
        TCatalogWnd* shown = nullptr;
        while (serveOne()) {
            shown = catalogWindow(title);
            if (shown && shown->list->GetCount() > 0) break;
        }
        return shown;
    }

    // Serves one queued message; false when none was waiting.
    bool serveOne() {
        MSG msg;
        if (!PeekMessage(&msg)) return false;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        return true;
    }

    std::vector<seams::BoxRecord> boxes() { return seams::boxesShown(); }

    fs::path cats;
    TestFrame* frame = nullptr;
    HWND frameWindow = 0;
    std::vector<DialogRecord> dialogs;
    std::function<void(TWindowsObject&)> onDialog;
};

}  // namespace harness
