/*
 * Answers the layer's driver calls with the real window system. driver() hands out the installed
 * driver if there is one, else the single static QtDriver. Boxes, dialogs, help and the folder
 * chooser pass straight to the layer's functions; the clocks and the screen size are worked out
 * here.
 */
#include "QtDriver.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <time.h>
#include <chrono>
#include <cstdint>
#include <thread>
#include "Element.h"
#include "FolderChooser.h"
#include "HelpFolders.h"

#ifndef MORLEVIX_DATADIR
#define MORLEVIX_DATADIR "/usr/local/share/morlevix"
#endif

namespace layer {
namespace {

// Taken at static initialization, so tick counts begin near zero; the coarse clock has its own
// start below.
const auto kStart = std::chrono::steady_clock::now();

// The system's coarse clock, in milliseconds.
std::int64_t coarseMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
const std::int64_t kCoarseStart = coarseMilliseconds();
Driver* installed = nullptr;

}  // namespace

Driver& windowSystemDriver() {
    static QtDriver real;
    return real;
}

Driver& driver() { return installed ? *installed : windowSystemDriver(); }

// The pointer is not owned: the driver must outlive its installation, and null brings back the
// QtDriver.
void installDriver(Driver* driver) { installed = driver; }

}  // namespace layer

int QtDriver::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
    return layer::runMessageBox(owner, text, caption, style);
}

int QtDriver::runDialog(TWindowsObject& dialog) { return layer::execDialog(dialog); }

DWORD QtDriver::tickCount() {
    auto elapsed = std::chrono::steady_clock::now() - layer::kStart;
    return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

DWORD QtDriver::coarseTickCount() { return DWORD(layer::coarseMilliseconds() - layer::kCoarseStart); }

void QtDriver::waitUntilTick(DWORD deadline) {
    // Sleep, handling nothing, until the deadline (unsigned tick arithmetic).
    for (;;) {
        // The signed difference survives a wrap of the counter: with 32-bit ticks, deadline 5 at
        // tick 4294967286 leaves 15 ms, and a deadline already past comes out negative.
        std::int32_t left = std::int32_t(deadline - tickCount());
        if (left <= 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
}

bool QtDriver::openHelp(HWND owner, const std::string& file, UINT command, DWORD data) {
    return layer::showHelp(owner, file, command, data);
}

std::vector<std::string> QtDriver::helpFolders() {
    // Qt knows the program's folder only once the application object exists.
    layer::ensureWindowSystem();
    return layer::helpFolders(QCoreApplication::applicationDirPath().toStdString(), MORLEVIX_DATADIR);
}

void QtDriver::screenSize(int& width, int& height) {
    layer::ensureWindowSystem();
    QScreen* s = QGuiApplication::primaryScreen();
    width = s ? s->geometry().width() : 1024;
    height = s ? s->geometry().height() : 768;
}

bool QtDriver::chooseFolder(HWND owner, const std::string& caption, const std::string& start, std::string& folder) {
    return layer::runFolderChooser(owner, caption, start, folder);
}
