#include "platform/shell.h"

#include "platform/io_exception.h"
#include "platform/process_group.h"
#include "platform/program_location.h"
#include "platform/system_calls.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Commands that may run in the long-lived shell itself: external tools only, never a builtin,
// so running them cannot change the shell's state.
constexpr std::array kInPlaceTools = {std::string_view("cat"), std::string_view("tail"),
                                      std::string_view("lam")};

bool isPlainWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_./+,:%@-").find(c) != std::string_view::npos;
}

// True when command is a pipeline of simple commands, each starting with one of
// kInPlaceTools, whose words are made only of plain characters, single-quoted text and \',
// joined by "|" and carrying only <, > and >> redirections to such words. Such a line has no
// expansion, assignment, builtin or control operator, so it can run in the shared shell.
bool runsInPlace(std::string_view command)
{
    enum class Expect { CommandName, Anything, RedirectTarget };
    Expect expect = Expect::CommandName;
    size_t i = 0;
    while (i < command.size()) {
        const char c = command[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '|' || c == '<' || c == '>') {
            if (expect != Expect::Anything)
                return false;
            if (c == '|') {
                expect = Expect::CommandName;
                ++i;
            } else {
                expect = Expect::RedirectTarget;
                i += (c == '>' && i + 1 < command.size() && command[i + 1] == '>') ? 2 : 1;
            }
            continue;
        }
        // A word: plain characters, single-quoted pieces and \' with nothing between them.
        const size_t start = i;
        bool quoted = false;
        while (i < command.size()) {
            const char w = command[i];
            if (isPlainWordChar(w)) {
                ++i;
            } else if (w == '\'') {
                const size_t close = command.find('\'', i + 1);
                if (close == std::string_view::npos)
                    return false;
                quoted = true;
                i = close + 1;
            } else if (w == '\\' && i + 1 < command.size() && command[i + 1] == '\'') {
                quoted = true;
                i += 2;
            } else if (w == ' ' || w == '\t' || w == '|' || w == '<' || w == '>') {
                break;
            } else {
                return false;
            }
        }
        if (expect == Expect::CommandName) {
            const std::string_view name = command.substr(start, i - start);
            if (quoted ||
                std::find(kInPlaceTools.begin(), kInPlaceTools.end(), name) == kInPlaceTools.end())
                return false;
        }
        expect = Expect::Anything;
    }
    return expect == Expect::Anything;
}

// Moves fd above the standard descriptors, close-on-exec.
int raised(int fd)
{
    if (fd > 2) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return moved;
}

std::vector<std::string> shellEnvironment()
{
    const std::string tools = helperToolsDirectory().string();
    std::vector<std::string> environment;
    std::string path = "/usr/local/bin:/usr/bin:/bin";
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        if (variable.starts_with("PATH="))
            path = variable.substr(5);
        else
            environment.emplace_back(variable);
    }
    environment.push_back("PATH=" + (tools.empty() ? path : tools + ":" + path));
    return environment;
}

int statusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return 127;
}

} // namespace

Shell::Shell()
{
    start();
}

Shell::~Shell()
{
    stop();
}

void Shell::start()
{
    int commandPair[2];
    int statusPipe[2];
    const SystemCalls& calls = systemCalls();
    if (calls.socketpair(AF_UNIX, SOCK_STREAM, 0, commandPair) != 0)
        throw IOException(std::string("cannot start the shell: ") + std::strerror(errno), errno);
    if (calls.pipe(statusPipe) != 0) {
        const int error = errno;
        close(commandPair[0]);
        close(commandPair[1]);
        throw IOException(std::string("cannot start the shell: ") + std::strerror(error), error);
    }
    const int ours = raised(commandPair[0]);
    const int theirs = raised(commandPair[1]);
    const int statusRead = raised(statusPipe[0]);
    const int statusWrite = raised(statusPipe[1]);

    std::vector<std::string> environment = shellEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char name[] = "sh";
    char* argv[] = {name, nullptr};

    // The shell reads commands on its standard input and reports each status on its standard
    // output; every command gets /dev/null for both instead.
    m_pid = calls.spawn("/bin/sh", argv, envp.data(), theirs, statusWrite);
    const int error = errno;
    close(theirs);
    close(statusWrite);
    if (m_pid < 0) {
        close(ours);
        close(statusRead);
        throw IOException(std::string("cannot start /bin/sh: ") + std::strerror(error), error);
    }
    m_commandFd = ours;
    m_statusFd = statusRead;
    // Descriptors the program let its children inherit are not the commands' business.
    send("exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-\n");
}

int Shell::stop()
{
    if (m_pid < 0)
        return 0;
    close(m_commandFd);
    close(m_statusFd);
    m_commandFd = m_statusFd = -1;
    const int waitStatus = endProcessGroup(m_pid);
    m_pid = -1;
    return statusOf(waitStatus);
}

bool Shell::send(const std::string& script)
{
    size_t sent = 0;
    while (sent < script.size()) {
        const ssize_t n = systemCalls().send(m_commandFd, script.data() + sent,
                                             script.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        sent += size_t(n);
    }
    return true;
}

bool Shell::waitForStatus(int& status)
{
    constexpr int kWaitSliceMs = 50;
    std::string line;
    char buffer[32];
    while (line.find('\n') == std::string::npos) {
        pollfd ready = {m_statusFd, POLLIN, 0};
        const int events = systemCalls().poll(&ready, 1, kWaitSliceMs);
        if (events < 0 && errno != EINTR)
            return false;
        if (events <= 0) {
            if (whileWaiting && !whileWaiting())
                return false;
            continue;
        }
        const ssize_t n = systemCalls().read(m_statusFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        line.append(buffer, size_t(n));
    }
    status = std::atoi(line.c_str());
    return true;
}

void Shell::Execute(const std::string& command)
{
    const std::string_view text(command.c_str()); // up to the first NUL, as sh -c sees it
    const std::string body = "'" + shellQuoteBody(text) + "'";
    const std::string script = runsInPlace(text)
                                   ? "eval " + body + " </dev/null >/dev/null; echo $?\n"
                                   : "( eval " + body + " ) </dev/null >/dev/null; echo $?\n";

    m_interrupted = false;
    if (m_pid < 0)
        start();
    if (!send(script)) {
        // The shell went away since the last command: replace it and try once more.
        stop();
        start();
        if (!send(script)) {
            m_errorCode = 127;
            stop();
            return;
        }
    }
    int status = 0;
    if (waitForStatus(status)) {
        m_errorCode = status;
        return;
    }
    // The shell died under the command, or the caller stopped it: end the group before
    // anything else runs, and report how the shell ended. A new one serves the next command.
    m_interrupted = true;
    m_errorCode = stop();
}
