#include "platform/shell.h"

#include "platform/io_exception.h"
#include "platform/process_group.h"
#include "platform/program_location.h"
#include "platform/system_calls.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The search path when the program has none, or only empty entries.
constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

bool isPlainWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_./+,:%@-").find(c) != std::string_view::npos;
}

// The commands of command, when it is a pipeline of simple commands, each starting with one of
// tools, whose words are made only of plain characters, single-quoted text and \',
// joined by "|" and carrying only <, > and >> redirections to such words; nullopt for any other
// line. Such a line has no expansion, assignment, builtin or control operator, so it can run in
// the shared shell.
std::optional<std::vector<std::string_view>> inPlaceCommands(std::string_view command,
                                                             const std::vector<std::string>& tools)
{
    enum class Expect { CommandName, Anything, RedirectTarget };
    Expect expect = Expect::CommandName;
    std::vector<std::string_view> commands;
    size_t commandStart = 0;
    size_t i = 0;
    while (i < command.size()) {
        const char c = command[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '|' || c == '<' || c == '>') {
            if (expect != Expect::Anything)
                return std::nullopt;
            if (c == '|') {
                commands.push_back(command.substr(commandStart, i - commandStart));
                expect = Expect::CommandName;
                commandStart = ++i;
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
                    return std::nullopt;
                quoted = true;
                i = close + 1;
            } else if (w == '\\' && i + 1 < command.size() && command[i + 1] == '\'') {
                quoted = true;
                i += 2;
            } else if (w == ' ' || w == '\t' || w == '|' || w == '<' || w == '>') {
                break;
            } else {
                return std::nullopt;
            }
        }
        if (expect == Expect::CommandName) {
            const std::string_view name = command.substr(start, i - start);
            if (quoted || std::find(tools.begin(), tools.end(), name) == tools.end())
                return std::nullopt;
        }
        expect = Expect::Anything;
    }
    if (expect != Expect::Anything)
        return std::nullopt;
    commands.push_back(command.substr(commandStart));
    return commands;
}

// The script that runs command in the shell and then reports on the status pipe, on one line,
// how it ended: the exit status of each command but the last of a pipeline run in place, as
// "<index>=<status>" in any order, and last that of the whole line. Every word of the script is the
// runner's own: the command line only ever reaches the shell quoted, through eval, and the reports
// use the builtin printf through "command", so that nothing the line defines can silence them.
struct Script
{
    std::string text;
    size_t pipelineCommands = 0; // of a pipeline run in place, whose commands report too
};

Script scriptFor(std::string_view command, const std::vector<std::string>& inPlaceTools, bool ksh93)
{
    const std::string report = "command printf '%d\\n' \"$?\"";
    const std::optional<std::vector<std::string_view>> commands =
        inPlaceCommands(command, inPlaceTools);
    if (!commands)
        return {"( eval " + shellQuote(command) + " ) </dev/null >/dev/null; " + report + "\n"};
    if (commands->size() == 1)
        return {"eval " + shellQuote(command) + " </dev/null >/dev/null; " + report + "\n"};
    // ksh93's pipefail gives the status of the last command that failed, at no cost; it is on
    // for this line only, so that any other line's pipeline counts as in a fresh shell.
    if (ksh93) {
        return {"set -o pipefail; eval " + shellQuote(command) + " </dev/null >/dev/null; " +
                report + "; set +o pipefail\n"};
    }
    // A pipeline: each of its commands but the last, whose status is the line's, reports its
    // own on descriptor 8, which its tool does not get, so that the failure of any of them is
    // seen. (Each report costs a process: the command's shell waits for its tool.)
    std::string pipeline;
    for (size_t index = 0; index + 1 < commands->size(); ++index) {
        pipeline += "{ eval " + shellQuote((*commands)[index]) + " 8>&-; command printf '" +
                    std::to_string(index) + "=%d ' \"$?\" >&8; } | ";
    }
    pipeline += "eval " + shellQuote(commands->back()) + " 8>&-";
    return {"{ " + pipeline + "; } 8>&1 </dev/null >/dev/null; " + report + "\n", commands->size()};
}

// A status as sh tells it: ksh93 tells a command killed by signal n as 256 + n, sh as 128 + n.
int asShTellsIt(int status)
{
    return status > 255 ? status - 128 : status;
}

// The exit status that a report of scriptFor tells: the last failing command's of a pipeline
// of pipelineCommands (the last one's status is the line's; one of the others that could not
// report counts as failing with status 1), otherwise the line's own.
int statusFromReport(const std::string& report, size_t pipelineCommands)
{
    std::map<int, int> commandStatus;
    int lineStatus = 0;
    size_t i = 0;
    while (i < report.size() && report[i] != '\n') {
        const size_t end = report.find_first_of(" \n", i);
        const std::string word = report.substr(i, end - i);
        if (const size_t equals = word.find('='); equals != std::string::npos)
            commandStatus[std::atoi(word.c_str())] = std::atoi(word.c_str() + equals + 1);
        else
            lineStatus = asShTellsIt(std::atoi(word.c_str()));
        i = report[end] == ' ' ? end + 1 : end;
    }
    if (lineStatus != 0)
        return lineStatus;
    for (int index = int(pipelineCommands) - 2; index >= 0; --index) {
        const auto found = commandStatus.find(index);
        if (found == commandStatus.end())
            return 1;
        if (found->second != 0)
            return found->second;
    }
    return 0;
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

// Variables through which a shell's start-up or its reading of commands could be changed from
// outside: files it would read first, options it would take, functions it would import, and
// what changes how a line is split, a folder found or a trace written. For ksh93 also: SHELL
// naming a restricted shell (rksh) makes it refuse every ">>", FPATH supplies functions for
// tools that are missing, A__z gives variables (PATH too) attributes such as a width, and
// ERROR_OPTIONS can make it dump core at any error message (core=1), a cat's included.
constexpr std::array kShellSetup = {
    std::string_view("ENV"),        std::string_view("BASH_ENV"), std::string_view("SHELLOPTS"),
    std::string_view("BASHOPTS"),   std::string_view("PS4"),      std::string_view("CDPATH"),
    std::string_view("GLOBIGNORE"), std::string_view("IFS"),      std::string_view("SHELL"),
    std::string_view("FPATH"),      std::string_view("A__z"),     std::string_view("ERROR_OPTIONS"),
};

bool changesTheShell(std::string_view variable)
{
    const std::string_view name = variable.substr(0, variable.find('='));
    return name.starts_with("BASH_FUNC_") ||
           std::find(kShellSetup.begin(), kShellSetup.end(), name) != kShellSetup.end();
}

// The folders of path without empty entries (each of which would mean the working folder);
// the system's usual folders when none is left.
std::string searchPath(std::string_view path)
{
    std::string kept;
    while (!path.empty()) {
        const size_t colon = path.find(':');
        const std::string_view folder = path.substr(0, colon);
        if (!folder.empty()) {
            if (!kept.empty())
                kept += ':';
            kept += folder;
        }
        path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    }
    return kept.empty() ? std::string(kDefaultPath) : kept;
}

// The program's environment without what could change the shell, and with our helper tools'
// folder first on PATH.
std::vector<std::string> shellEnvironment()
{
    const std::string tools = helperToolsDirectory().string();
    std::vector<std::string> environment;
    std::string_view path;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        if (variable.starts_with("PATH="))
            path = variable.substr(5);
        else if (!changesTheShell(variable))
            environment.emplace_back(variable);
    }
    const std::string folders = searchPath(path);
    environment.push_back("PATH=" + (tools.empty() ? folders : tools + ":" + folders));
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

Shell::Shell(ShellFor use)
{
    start(use);
}

Shell::~Shell()
{
    stop();
}

std::string Shell::description() const
{
    if (!m_ksh93)
        return m_program;
    return "ksh93 (" + m_program + ", " + m_version + ")" +
           (m_catBuiltIn ? ", with cat built in" : "");
}

void Shell::start(ShellFor use)
{
    if (!m_program.empty()) {
        // A replacement: the shell chosen at the first start, checked again.
        launch(m_program);
        if (m_ksh93 && !ksh93Answers()) {
            stop();
            throw IOException("cannot start " + m_program + ": it did not answer as ksh93", 0);
        }
        return;
    }
    // The first start chooses: for cat lines a ksh93 that answers as it should, else /bin/sh.
    const ShellChoice choice = shellChoice();
    const std::vector<std::string> candidates =
        use == ShellFor::CatLines ? choice.ksh93Paths : std::vector<std::string>();
    for (const std::string& path : candidates) {
        if (access(path.c_str(), X_OK) != 0)
            continue;
        m_ksh93 = true;
        m_catBuiltIn = choice.catBuiltIn;
        try {
            launch(path);
        } catch (const IOException&) {
            continue;
        }
        if (ksh93Answers()) {
            m_program = path;
            return;
        }
        stop();
    }
    m_ksh93 = m_catBuiltIn = false;
    m_version.clear();
    launch("/bin/sh");
    m_program = "/bin/sh";
}

void Shell::launch(const std::string& program)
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
    // ksh93 takes a name of "sh" for POSIX mode and one starting with "r" for a restricted
    // shell: it is started under its own name.
    char shName[] = "sh";
    char kshName[] = "ksh93";
    char* argv[] = {m_ksh93 ? kshName : shName, nullptr};

    // The shell reads commands on its standard input and reports each status on its standard
    // output; every command gets /dev/null for both instead.
    m_pid = calls.spawn(program.c_str(), argv, envp.data(), theirs, statusWrite);
    const int error = errno;
    close(theirs);
    close(statusWrite);
    if (m_pid < 0) {
        close(ours);
        close(statusRead);
        throw IOException("cannot start " + program + ": " + std::strerror(error), error);
    }
    m_commandFd = ours;
    m_statusFd = statusRead;
    // Descriptors the program let its children inherit are not the commands' business.
    std::string prologue = "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-\n";
    if (m_ksh93) {
        // cat built in, and a report of the shell's version and of what cat now is. Any shell
        // prints the line: one that is not ksh93 finds no version (an error it survives only in
        // the command substitution) and no whence. A built-in cat writes from the shell itself:
        // past a file size limit (ulimit -f), SIGXFSZ would end the shell instead of failing
        // that cat, so the signal is ignored and the write fails (EFBIG) as a cat's error.
        if (m_catBuiltIn)
            prologue += "trap '' XFSZ; builtin cat 2>/dev/null\n";
        prologue += "command printf '%s|%s\\n' \"$(eval 'command printf %s \"${.sh.version}\"' "
                    "2>/dev/null)\" \"$(whence -t cat 2>/dev/null)\"\n";
    }
    send(prologue);
}

// Whether the shell just launched answered the prologue's report as a usable ksh93, with cat
// built in when that was asked for. A shell that does not answer within ten seconds is not.
bool Shell::ksh93Answers()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::function<bool()> caller = std::move(whileWaiting);
    whileWaiting = [&] { return std::chrono::steady_clock::now() < deadline; };
    std::string report;
    const bool answered = waitForReport(report);
    whileWaiting = std::move(caller);
    if (!answered)
        return false;
    const size_t bar = report.find('|');
    const size_t end = report.find('\n');
    if (bar == std::string::npos || bar > end)
        return false;
    m_version = report.substr(0, bar);
    const std::string cat = report.substr(bar + 1, end - bar - 1);
    return isUsableKsh93Version(m_version) && (!m_catBuiltIn || cat == "builtin");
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

bool Shell::waitForReport(std::string& report)
{
    constexpr int kWaitSliceMs = 50;
    char buffer[64];
    while (report.find('\n') == std::string::npos) {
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
        report.append(buffer, size_t(n));
    }
    return true;
}

void Shell::Execute(const std::string& command)
{
    // Up to the first NUL, as sh -c sees it.
    const Script script = scriptFor(command.c_str(), inPlaceTools, m_ksh93);

    m_interrupted = false;
    if (m_pid < 0)
        start();
    if (!send(script.text)) {
        // The shell went away since the last command: replace it and try once more.
        stop();
        start();
        if (!send(script.text)) {
            m_errorCode = 127;
            stop();
            return;
        }
    }
    std::string report;
    if (waitForReport(report)) {
        m_errorCode = statusFromReport(report, script.pipelineCommands);
        return;
    }
    // The shell died under the command, or the caller stopped it: end the group before
    // anything else runs, and report how the shell ended. A new one serves the next command.
    m_interrupted = true;
    m_errorCode = stop();
}

bool Shell::Finds(const std::string& tool)
{
    // Looked up afresh: the shell's memory of where a tool was outlives the tool.
    Execute("hash -r; command -v " + shellQuote(tool) + " >/dev/null");
    return m_errorCode == 0 && !m_interrupted;
}

ShellChoice& shellChoice()
{
    static ShellChoice choice = {ksh93Locations(), true};
    return choice;
}

bool isUsableKsh93Version(std::string_view version)
{
    constexpr std::string_view kName = "93u+m/";
    const size_t at = version.find(kName);
    if (at == std::string_view::npos)
        return false;
    const std::string_view number = version.substr(at + kName.size());
    const size_t dot = number.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 >= number.size() ||
        !std::isdigit(static_cast<unsigned char>(number[dot + 1])))
        return false;
    int major = 0;
    for (char c : number.substr(0, dot)) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || major > 1000)
            return false;
        major = major * 10 + (c - '0');
    }
    return major >= 1;
}
