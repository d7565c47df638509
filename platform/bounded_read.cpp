/*
 * Reads the descriptor in chunks of at most 64 KiB into the caller's growing buffer, stopping at
 * end of input, at a failed read, or once one byte past the limit has arrived.
 */
#include "platform/bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

BoundedRead readAtMost(int fd, qint64 limit, QByteArray& bytes, int& error)
{
    char buffer[65536];
    for (;;) {
        // room counts bytes still allowed up to limit + 1 in all, including what bytes held on
        // entry; with limit 10 and 11 bytes held it is 0, so TooLarge comes without another read.
        const qint64 room = limit + 1 - bytes.size();
        if (room <= 0)
            return BoundedRead::TooLarge;
        const ssize_t got = ::read(fd, buffer, size_t(std::min<qint64>(sizeof buffer, room)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            return BoundedRead::Failed;
        }
        if (got == 0)
            return BoundedRead::Complete;
        bytes.append(buffer, qsizetype(got));
    }
}
