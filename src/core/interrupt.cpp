/*
 * One process-wide flag that RequestInterrupt sets, possibly from a signal handler, and that long
 * loops poll.
 */
#include "core/interrupt.h"

#include <atomic>

namespace {
std::atomic<bool> g_interrupted{false};
// Only a lock-free atomic may be touched from a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
} // namespace

void RequestInterrupt() noexcept {
    g_interrupted.store(true, std::memory_order_relaxed);
}

bool InterruptRequested() noexcept {
    return g_interrupted.load(std::memory_order_relaxed);
}

void ClearInterrupt() noexcept {
    g_interrupted.store(false, std::memory_order_relaxed);
}
