#pragma once
// The message loop as a test runs it, and the reset between tests.
#include <optional>

namespace seams {

// A quit message dispatched outside the main loop (e.g. by runPending).
std::optional<int> quitRequested();

// Serves everything waiting in the queue (input, painting, posted messages)
// as the message loop would, without waiting; deferred deletions included.
void runPending();

// Forgets every window, message and seam, for the next test.
void reset();

}  // namespace seams
