/*
 * Hands a message to a handler function and returns that handler's answer. The calling thread's
 * handler comes first, set for a scope by ThreadHandler; without one, the program-wide handler is
 * used, which starts as the standard-error printer. A failed assertion formats its report, sends
 * it by the same route and then ends the process.
 */
#include "support/Alert.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace alert {

namespace {

int toStandardError(const char* text, const char* caption, unsigned /*style*/) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return kIdOk;
}

std::atomic<Handler> current{&toStandardError};
thread_local Handler threadHandler = nullptr;

// The program's file name, as the stop box's caption.
std::string programName() {
    char path[4096];
    // readlink writes no terminator, so one byte is kept back for it.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        path[n] = '\0';
        const std::string full(path);
        const std::size_t slash = full.rfind('/');
        return slash == std::string::npos ? full : full.substr(slash + 1);
    }
    return program_invocation_short_name;
}

}  // namespace

int show(const char* text, const char* caption, unsigned style) {
    const Handler shown = threadHandler ? threadHandler : current.load();
    return shown(text ? text : "", caption ? caption : "", style);
}

// Null is replaced here, so show() can call what it loads without a test.
void setHandler(Handler handler) { current = handler ? handler : &toStandardError; }

Handler handler() { return current; }

// Nested objects on a thread must end in reverse order, as each puts back what it found. A null
// handler gives the thread the program-wide one meanwhile.
ThreadHandler::ThreadHandler(Handler handler) : previous_(threadHandler) { threadHandler = handler; }

ThreadHandler::~ThreadHandler() { threadHandler = previous_; }

void assertionFailed(const char* expression, const char* file, int line) {
    if (!expression) expression = "";
    if (!file) file = "";
    const char* format = "Assertion failed: %s, file %s, line %d";
    // The first call only measures; the second gets size() + 1 because its terminator lands on the
    // string's own.
    const int needed = std::snprintf(nullptr, 0, format, expression, file, line);
    std::string report(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
    std::snprintf(report.data(), report.size() + 1, format, expression, file, line);
    show(report.c_str(), programName().c_str(), kIconStop | kSystemModal);
    // Output already written should not be lost with the program.
    std::fflush(nullptr);
    std::_Exit(3);
}

}  // namespace alert
