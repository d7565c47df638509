#pragma once

// What every program of ours does with its standard streams, as GNU tools do.

// Called first thing in main: opens /dev/null on any of descriptors 0, 1 and 2 that is closed,
// so that no file the program opens later (a pipe, the output of a job) takes their place and
// receives what was meant for the terminal. Standard input is opened for writing and the other
// two for reading, so a program that uses a stream it was started without fails on it
// (EBADF) instead of believing it was heard.
void openClosedStandardStreams();

// Flushes standard output and tells whether all that was written to it arrived. When not,
// writes "<program>: write error: <reason>" on standard error and answers false; the program
// should then end with a non-zero status (a full disk, a closed descriptor, a pipe gone).
bool standardOutputWritten(const char* program);
