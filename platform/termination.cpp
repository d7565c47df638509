/*
 * Uses a self-pipe for termination signals: the handler records the signal and writes one byte
 * into a nonblocking pipe. An event loop, or waitUnlessTerminated, polls the pipe's read end, and
 * drainTerminationNotifier empties it. catchTerminationSignals must run first; until then the
 * notifier is -1.
 */
#include "platform/termination.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1};

void onTerminationSignal(int signal)
{
    // write may change errno, so restoring it keeps the interrupted code's errno intact.
    const int savedErrno = errno;
    g_signal = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(g_pipe[1], &byte, 1); // full: already readable
    errno = savedErrno;
}

bool makePipe()
{
    if (pipe(g_pipe) != 0)
        return false;
    for (int fd : g_pipe) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        // Nonblocking, so the handler never blocks on a full pipe and the drain loop stops once
        // the pipe is empty.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

} // namespace

void catchTerminationSignals()
{
    // A pipe already open means the handlers are installed, so a second call ends here.
    if (g_pipe[0] >= 0 || !makePipe())
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int terminationSignal()
{
    return g_signal;
}

int terminationNotifier()
{
    return g_pipe[0];
}

void drainTerminationNotifier()
{
    char buffer[64];
    while (g_pipe[0] >= 0 && read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

void waitUnlessTerminated(int milliseconds)
{
    pollfd notifier = {g_pipe[0], POLLIN, 0}; // a descriptor of -1 is passed over: a plain wait
    poll(&notifier, 1, milliseconds);
}

void forgetTerminationSignal()
{
    drainTerminationNotifier();
    g_signal = 0;
}
