/*
 * Starts a program as the leader of a new process group with posix_spawn, its standard input and
 * output replaced, its signal mask cleared and the listed signals reset to their defaults. Ending
 * a group kills it with SIGKILL, reaps the leader, then waits a bounded time for the rest of the
 * group to vanish.
 */
#include "platform/process_group.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

pid_t spawnGroupLeader(const char* path, char* const argv[], char* const envp[], int inputFd,
                       int outputFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes the child's own pid its group id, so the returned pid also names the group for
    // killpg.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD, SIGTSTP, SIGTTIN,
                       SIGTTOU, SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags posix_spawn ignores the group, mask and default settings made above.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, so it is copied into errno
    // for the caller.
    const int error = posix_spawn(&pid, path, &actions, &attributes, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
}

int endProcessGroup(pid_t leader)
{
    killpg(leader, SIGKILL);
    int status = 0;
    while (waitpid(leader, &status, 0) < 0 && errno == EINTR) {
    }
    // Orphans of the group belong to the system now; wait (briefly) until they are gone.
    const timespec pause = {0, 10 * 1000 * 1000};
    // At most 200 probes 10 ms apart, about two seconds; killpg with signal 0 fails once no
    // process is left in the group.
    for (int i = 0; i < 200 && killpg(leader, 0) == 0; ++i)
        nanosleep(&pause, nullptr);
    return status;
}
