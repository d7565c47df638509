#pragma once

#include <poll.h>
#include <sys/types.h>

// The system calls through which the shell runner talks to its shell. They go through this
// table so that a test can make any of them fail (EINTR, a spawn that cannot start, a peer
// that is gone) and see what the runner does; the program never changes it.
struct SystemCalls
{
    int (*socketpair)(int domain, int type, int protocol, int fds[2]);
    int (*pipe)(int fds[2]);
    // spawnGroupLeader (see process_group.h).
    pid_t (*spawn)(const char* path, char* const argv[], char* const envp[], int inputFd,
                   int outputFd);
    ssize_t (*send)(int fd, const void* data, size_t size, int flags);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    int (*poll)(pollfd* fds, nfds_t count, int timeoutMs);
};

// The table in use: the real calls unless a test has put others in.
SystemCalls& systemCalls();
// The real calls.
const SystemCalls& realSystemCalls();
