#pragma once
#include <functional>
#include <thread>

// Every thread the sorting of lines starts is started here. A start that
// fails throws std::system_error, as std::thread does when the system has no
// thread to give, and the sorting then does that work on the thread that
// asked; a test puts a starter of its own in place to take that path.
class ThreadStart {
public:
    using Starter = std::thread (*)(std::function<void()> work);

    static std::thread start(std::function<void()> work);
    // nullptr puts the plain start back. Not to be changed while lines are
    // being sorted.
    static void use(Starter starter);
};
