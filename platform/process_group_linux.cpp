#include "platform/process_group.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Groups alive now; while there is one, the program adopts the orphans of its shells (a tool
// whose shell died), so that endProcessGroup can wait for them.
int g_liveGroups = 0;

void adoptOrphans(bool adopt)
{
    prctl(PR_SET_CHILD_SUBREAPER, adopt ? 1 : 0, 0, 0, 0);
}

} // namespace

pid_t spawnGroupLeader(const char* path, char* const argv[], char* const envp[], int inputFd,
                       int outputFd)
{
    if (g_liveGroups++ == 0)
        adoptOrphans(true);
    const pid_t parent = getpid();
    // No handler of this program may run in the child before it has become the shell.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to execve.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) // the program died before the line above took hold
            _exit(127);
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD, SIGTSTP, SIGTTIN,
                           SIGUSR1, SIGUSR2, SIGALRM})
            sigaction(signal, &action, nullptr);
        // The group is never the terminal's foreground group: a tool's message on the
        // terminal must not stop it.
        action.sa_handler = SIG_IGN;
        sigaction(SIGTTOU, &action, nullptr);
        if (dup2(inputFd, 0) < 0 || dup2(outputFd, 1) < 0)
            _exit(127);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(path, argv, envp);
        _exit(127);
    }
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0) {
        if (--g_liveGroups == 0)
            adoptOrphans(false);
        errno = error;
        return -1;
    }
    setpgid(pid, pid); // also here, so the group exists before anyone signals it
    return pid;
}

int endProcessGroup(pid_t leader)
{
    killpg(leader, SIGKILL);
    int status = 0;
    while (waitpid(leader, &status, 0) < 0 && errno == EINTR) {
    }
    // The leader's children were handed to us as it died; theirs, as each of them died.
    for (;;) {
        int ignored;
        if (waitpid(-leader, &ignored, 0) < 0 && errno != EINTR)
            break; // ECHILD: none left
    }
    if (--g_liveGroups == 0)
        adoptOrphans(false);
    return status;
}
