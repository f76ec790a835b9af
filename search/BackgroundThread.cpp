// A thread's own priority lowered (Linux keeps a nice value for each thread).
#include "search/BackgroundThread.h"

#include <sys/resource.h>
#include <unistd.h>

namespace search {

namespace {

// Of the processor a thread of the window gets ten times as much as such a
// thread beside it; on an idle core the thread runs as fast as ever.
constexpr int kNiceness = 10;

}  // namespace

void yieldToForeground() {
    const int now = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (now < kNiceness) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
}

}  // namespace search
