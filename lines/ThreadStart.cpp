/*
 * Starts threads through one process-wide atomic pointer: a starter stored by use() is handed the
 * work, and with nullptr there a plain std::thread runs it.
 */
#include "lines/ThreadStart.h"

#include <atomic>

namespace {
std::atomic<ThreadStart::Starter> starter{nullptr};
}  // namespace

std::thread ThreadStart::start(std::function<void()> work) {
    if (const Starter own = starter.load(std::memory_order_acquire)) return own(std::move(work));
    return std::thread(std::move(work));
}

void ThreadStart::use(Starter given) { starter.store(given, std::memory_order_release); }
