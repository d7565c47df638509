#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// What a runner's commands will mostly be, which decides its shell (see Shell).
enum class ShellFor { CatLines, ToolLines };

// Runs command lines in a POSIX shell, one at a time and synchronously.
//
// For lines of cat (the default, ShellFor::CatLines) the shell is ksh93 (93u+m, 1.0 or later)
// where it is installed, with cat built in, so that such a line starts no process; otherwise, or
// when that ksh93 fails its check at start, /bin/sh. For lines of other tools
// (ShellFor::ToolLines) it is /bin/sh, which starts a program at less cost than ksh93. The
// choice is made when the runner starts and kept for its life (see shellChoice).
//
// Each Execute behaves as a fresh `<shell> -c command` would: its standard input is empty,
// its standard output is discarded, its standard error is the program's, and nothing it does
// (a syntax error, "exit", "cd", variables, functions, traps, killing its shell) reaches the
// next command. ErrorCode is that command's own exit status (128 + n when its shell died of
// signal n, or when a tool run in it was killed by signal n); for a pipeline of the tools in
// inPlaceTools (the lines a combine job runs) it is that of the last of them that failed, so that
// no tool's failure goes unseen.
//
// The shell gets the program's environment cleaned of what could change what a command does:
// PATH without empty entries (each would mean the working folder; none left gives
// /usr/local/bin:/usr/bin:/bin), with the folder of our helper tools first, and none of the
// variables that feed a shell start-up files, options, imported functions or traces (ENV,
// BASH_ENV, BASH_FUNC_*, SHELLOPTS, BASHOPTS, PS4, CDPATH, GLOBIGNORE, IFS), nor those through
// which ksh93 would restrict itself, load functions for missing tools, give variables
// attributes or abort at an error message (SHELL, FPATH, A__z, ERROR_OPTIONS).
//
// To spare a shell start per command, one shell lives as long as the runner and is fed the
// commands in turn: a plain pipeline of the tools in inPlaceTools with quoted words and file
// redirections, which cannot change the shell, runs in that shell directly; anything else runs
// in a subshell of its own. Like any shell running a script, it remembers where it found each
// tool. With cat built into ksh93, a cat line run in place runs inside the shell itself: a cat
// killed by a signal then takes its shell along (Interrupted), and a shell that died is
// replaced as below. That shell ignores SIGXFSZ, and so do the tools it starts: past a file
// size limit a write fails (status 1) instead of ending the shell.
//
// The shell leads a process group of its own. Whenever it ends (the runner is destroyed, a
// command is stopped, or the shell dies under a command) the whole group is killed and
// reaped before Execute or the destructor returns, so no tool it started can still be
// writing afterwards; on Linux it is also killed when the program dies. A shell that died is
// replaced for the next command.
class Shell
{
public:
    // Starts the shell, choosing it for what the commands will be as shellChoice says. Throws
    // IOException when no shell can be started.
    explicit Shell(ShellFor use = ShellFor::CatLines);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Runs command and returns when it has finished. Text after a NUL byte is ignored, as
    // sh -c would never see it. Throws IOException only when no shell can be started.
    void Execute(const std::string& command);

    // Whether tool is found on the commands' PATH now. Runs a command itself: ErrorCode and
    // Interrupted are then this check's.
    bool Finds(const std::string& tool);

    // The exit status of the last command run; 0 before any.
    int ErrorCode() const { return m_errorCode; }

    // True when the last command did not run to its end: its shell died under it, or
    // whileWaiting stopped it. Everything it had started has been ended by then.
    bool Interrupted() const { return m_interrupted; }

    // The shell that runs the commands: its path, and whether it is ksh93 with cat built in.
    const std::string& program() const { return m_program; }
    bool catBuiltIn() const { return m_catBuiltIn; }
    // The shell as a user is told of it: "/bin/sh", or "ksh93 (<path>, <its version>), with cat
    // built in".
    std::string description() const;

    // Called about every 50 ms while a command runs, and at once when a signal interrupts
    // the wait, so that the caller can keep a window alive. Answering false ends the command
    // at once, together with its shell (ErrorCode 128 + SIGKILL, Interrupted).
    std::function<bool()> whileWaiting;

    // The tools whose lines may run in the shell itself, without a subshell. Name only external
    // programs that read their files and write their output (or cat, which ksh93 may have built
    // in, and which only does that too), never another builtin (cd, eval, exec, set, ...), which
    // could change the shell for the lines after it. Empty by default: every
    // line then runs in a subshell, and a pipeline's status is that of its last command.
    std::vector<std::string> inPlaceTools;

private:
    void start(ShellFor use = ShellFor::CatLines);
    void launch(const std::string& program);
    bool ksh93Answers();
    int stop();
    bool send(const std::string& script);
    bool waitForReport(std::string& report);

    std::string m_program; // chosen at the first start, kept for the runner's life
    bool m_ksh93 = false;
    bool m_catBuiltIn = false;
    std::string m_version; // ksh93's own, as it tells it
    pid_t m_pid = -1;
    int m_commandFd = -1; // our end of the socket the shell reads its commands from
    int m_statusFd = -1;  // the pipe on which the shell reports each command's status
    int m_errorCode = 0;
    bool m_interrupted = false;
};

// Which shell a new Shell for lines of cat chooses: the first of ksh93Paths that is ksh93 93u+m
// (1.0 or later) and passes its check at start (with catBuiltIn, `cat` must then be a builtin in
// it), else /bin/sh. The program never changes it; tests do, to run under /bin/sh alone, or to
// have ksh93 run cat from PATH like any other tool.
struct ShellChoice
{
    std::vector<std::string> ksh93Paths;
    bool catBuiltIn = true;
};
ShellChoice& shellChoice();

// Where ksh93 is looked for, by absolute path (never through PATH), in turn. Defined in a file
// of its own, so that a build for tests can put another list in its place.
std::vector<std::string> ksh93Locations();

// Whether ksh93's ${.sh.version} ("Version AJM 93u+m/1.0.4 2022-10-22") names 93u+m 1.0 or later.
bool isUsableKsh93Version(std::string_view version);
