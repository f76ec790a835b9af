#pragma once
// The concordance's threads that work for later (the counts apart) give the
// processor up first to the threads a user waits on, on a busy machine.

namespace search {

// Lowers the calling thread's priority for the rest of its life; the threads
// it starts take the same. Nothing where the system will not.
void yieldToForeground();

}  // namespace search
