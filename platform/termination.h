#pragma once

// SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C, a closed terminal) do not end the
// program at once once caught: they are recorded, a running job notices and cancels itself,
// and the program then ends in good order.

// Installs the handlers (again or not: calling twice changes nothing).
void catchTerminationSignals();

// The last of those signals caught, or 0.
int terminationSignal();

// A descriptor that becomes readable when a signal is caught, for an event loop to watch;
// -1 before catchTerminationSignals. Read it empty with drainTerminationNotifier.
int terminationNotifier();
void drainTerminationNotifier();

// Waits up to milliseconds; returns early when one of those signals is caught (or has been and
// is still unread on terminationNotifier).
void waitUnlessTerminated(int milliseconds);

// Forgets the caught signal (tests do, to run another case in the same process).
void forgetTerminationSignal();
