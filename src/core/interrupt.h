#pragma once
// A request from outside (Ctrl+C on the command line) that the work under way stop and keep nothing.

// One flag for the process. Long loops look at it and stop with kInterruptedMessage, and no transaction
// commits once it is set (SqlSavepoint), so work that was interrupted stores nothing.
// Safe to call from a signal handler.
void RequestInterrupt() noexcept;
bool InterruptRequested() noexcept;
// For tests that interrupt in one process.
void ClearInterrupt() noexcept;

inline constexpr char kInterruptedMessage[] = "Interrupted; nothing was stored.";
