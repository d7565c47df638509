#pragma once

#include <QByteArray>

// Reading input that may never end (a FIFO, /dev/zero, a file that keeps growing) without
// holding more of it than the caller can use.

enum class BoundedRead {
    Complete, // everything up to the end, no more than limit bytes
    TooLarge, // more than limit bytes: limit + 1 were read, the rest was left unread
    Failed,   // a read failed; bytes holds what came before
};

// Appends what fd yields until its end to bytes, but never more than limit + 1 bytes in all,
// so that input over the limit is recognised without being read. A read interrupted by a
// signal is repeated. On Failed, error holds the system's error number.
BoundedRead readAtMost(int fd, qint64 limit, QByteArray& bytes, int& error);
