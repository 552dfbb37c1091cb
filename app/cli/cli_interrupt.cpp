#include "cli_interrupt.h"

#include "commands.h"

#include "core/interrupt.h"
#include "session/optimize_commands.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<OptimizeCommands*> g_interruptible{nullptr};
static_assert(std::atomic<OptimizeCommands*>::is_always_lock_free, "read in a signal handler");

extern "C" void onInterrupt(int) {
    // Both are stores to lock-free atomics, safe in a signal handler.
    RequestInterrupt();
    if (OptimizeCommands* commands = g_interruptible.load()) commands->cancel();
}

} // namespace

void InstallInterruptHandler() {
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

void SetInterruptible(OptimizeCommands* commands) {
    g_interruptible.store(commands);
    // A SIGINT that came before the commands started is passed on now.
    if (commands && InterruptRequested()) commands->cancel();
}

int Cancelled(const char* command) {
    std::fprintf(stderr, "voranta-cli %s: cancelled; nothing was stored\n", command);
    return kExitCancelled;
}
