#include "platform/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The access mode of fd, or -1 when it is closed.
int accessMode(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags < 0 ? -1 : flags & O_ACCMODE;
}

// In a child whose descriptors in closed were closed first, after openClosedStandardStreams:
// the access modes of 0, 1 and 2, and whether a file opened next gets a descriptor above them.
std::vector<int> afterStartWithout(const std::vector<int>& closed)
{
    int report[2];
    if (pipe(report) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const int out = fcntl(report[1], F_DUPFD_CLOEXEC, 10);
        for (int fd : closed)
            close(fd);
        openClosedStandardStreams();
        const int seen[] = {accessMode(0), accessMode(1), accessMode(2),
                            open("/dev/null", O_RDONLY) > 2 ? 1 : 0};
        [[maybe_unused]] const ssize_t written = write(out, seen, sizeof seen);
        _exit(0);
    }
    close(report[1]);
    std::vector<int> seen(4, -2);
    [[maybe_unused]] const ssize_t got = read(report[0], seen.data(), 4 * sizeof(int));
    close(report[0]);
    waitpid(child, nullptr, 0);
    return seen;
}

TEST(StandardStreams, ClosedOnesAreFilledNotUsable)
{
    const int in = accessMode(0), out = accessMode(1), err = accessMode(2);
    struct Case
    {
        std::vector<int> closed;
        std::vector<int> expected;
    };
    // Filled ones open the wrong way round: reading standard input, or writing standard output
    // or error, that the program was started without fails.
    const Case cases[] = {
        {{0, 1, 2}, {O_WRONLY, O_RDONLY, O_RDONLY, 1}},
        {{1}, {in, O_RDONLY, err, 1}},
        {{0, 2}, {O_WRONLY, out, O_RDONLY, 1}},
        {{}, {in, out, err, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(afterStartWithout(c.closed), c.expected) << ::testing::PrintToString(c.closed);
}

} // namespace
