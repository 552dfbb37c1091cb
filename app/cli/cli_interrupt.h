#pragma once
// Ctrl+C on the command line: from the start of a run to its end, in every phase, it stops the command,
// which then stores nothing and exits with kExitCancelled.

class OptimizeCommands;

// Installed once, first thing: SIGINT requests the interrupt (core/interrupt.h) that long loops and every
// transaction look at, and cancels the optimization under way. A SIGINT that the caller set to be ignored
// is taken as well, so that a script's "kill -INT" stops a command it started in the background.
void InstallInterruptHandler();

// The optimizer commands that a SIGINT cancels while they run; null when none does.
void SetInterruptible(OptimizeCommands* commands);

// Says that the command was cancelled and returns kExitCancelled.
int Cancelled(const char* command);
