#pragma once

// The support library's one way to tell the user something: a message box with
// a text, a caption and message-box style bits. Until the window layer installs
// its own handler, the text goes to standard error and the answer is OK.
namespace alert {

constexpr unsigned kOk = 0x0000;
constexpr unsigned kIconStop = 0x0010;
constexpr unsigned kIconInformation = 0x0040;
constexpr unsigned kSystemModal = 0x1000;
constexpr int kIdOk = 1;

using Handler = int (*)(const char* text, const char* caption, unsigned style);

int show(const char* text, const char* caption, unsigned style);
void setHandler(Handler handler);   // nullptr restores the standard-error default
Handler handler();

// Routes the boxes shown on the calling thread to its own handler while it
// lives, leaving every other thread's to the program-wide one: a worker that
// reads catalogs in the background must never put up a box.
class ThreadHandler {
public:
    explicit ThreadHandler(Handler handler);
    ~ThreadHandler();
    ThreadHandler(const ThreadHandler&) = delete;
    ThreadHandler& operator=(const ThreadHandler&) = delete;

private:
    Handler previous_;
};

// The cursor list's assertion report: "Assertion failed: %s, file %s, line %d"
// in a system-modal stop box captioned with the program's file name, then the
// program ends with exit code 3.
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);

}  // namespace alert
