#include "platform/shell.h"

#include "platform/io_exception.h"
#include "platform/program_location.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class ShellTest : public ::testing::Test
{
protected:
    // The command with every @F@ replaced by the quoted path of the scratch file.
    std::string withScratch(const std::string& command) const
    {
        return std::regex_replace(command, std::regex("@F@"), shellQuote(scratch().string()));
    }
    fs::path scratch() const { return dir / "scratch"; }
    std::string takeScratch() const
    {
        std::string text = readFile(scratch());
        fs::remove(scratch());
        return text;
    }

    TempDir dir;
};

// The exit status that a fresh `<program> -c command` gives.
int freshStatus(const std::string& program, const std::string& command)
{
    return runProgram(program, {"-c", command}).exitCode;
}

// Commands whose exit code and written file must be what a fresh `<shell> -c` gives.
const std::vector<std::string> kLikeAFreshShell = {
    "true",
    "false",
    "exit 3",
    "if",                 // syntax error
    "echo 'unterminated", // syntax error
    "no-such-command-anywhere",
    "cat /no/such/file",
    "kill -TERM $$",                   // the command's own shell dies
    "echo one > @F@\necho two >> @F@", // several lines
    "echo 'it'\\''s \"quoted\" $HOME `x`' > @F@",
    "cat > @F@", // standard input is empty
    "cat < /dev/stdin > @F@",
    "read line; echo \"read=$? [$line]\" > @F@",
    "echo 7 >&3", // the runner's own descriptors are not reachable
    "echo \"${FOO-unset} $(pwd)\" > @F@",
    "cat /dev/null > @F@; exit 9",
    "echo x | tail -n 1 /no/such/file", // a pipeline of more than the tools: the last one counts
    "cat /dev/null > /no/such/folder/file", // a redirection that fails
    "cat /dev/null >> /no/such/folder/file",
    "cat < /no/such/file",
    "cat /no/such/file /dev/null > @F@",
    "sh -c 'kill -TERM $$'", // a tool killed by a signal: 128 + its number, whatever the shell
};

// Lines of these tools run in the shell itself (Shell::inPlaceTools), as a combine job's do.
const std::vector<std::string> kTools = {"cat", "tail", "lam"};

TEST_F(ShellTest, EachCommandBehavesAsInAFreshShell)
{
    // Whether the lines of the tools run in place or, as every other line, in a subshell.
    for (const std::vector<std::string>& inPlace : {kTools, std::vector<std::string>()}) {
        SCOPED_TRACE(inPlace.empty() ? "nothing in place" : "the tools in place");
        Shell shell;
        shell.inPlaceTools = inPlace;
        EXPECT_EQ(shell.ErrorCode(), 0);
        for (const std::string& line : kLikeAFreshShell) {
            const std::string command = withScratch(line);
            shell.Execute(command);
            const int ours = shell.ErrorCode();
            const std::string oursWrote = takeScratch();

            const ProgramResult fresh = runProgram(shell.program(), {"-c", command});
            const std::string freshWrote = takeScratch();
            EXPECT_EQ(ours, fresh.exitCode) << line;
            EXPECT_EQ(oursWrote, freshWrote) << line;
        }
    }
}

TEST_F(ShellTest, NothingACommandDoesReachesTheNext)
{
    const fs::path source = dir / "source";
    writeFile(source, "real cat\n");
    struct Step
    {
        std::string command;
        int errorCode;
        std::string wrote; // what the command left in the scratch file
    };
    const std::string cwd = fs::current_path().string();
    const Step steps[] = {
        {"cd / && FOO=changed && export BAR=also", 0, ""},
        {"echo \"$(pwd) ${FOO-unset} ${BAR-unset}\" > @F@", 0, cwd + " unset unset\n"},
        {"cat() { echo hijacked; }; alias tail=false; umask 777; set -e; trap 'echo trap' EXIT", 0,
         ""},
        {"cat " + shellQuote(source.string()) + " > @F@", 0, "real cat\n"},
        {"echo x | tail -n 1 > @F@", 0, "x\n"},
        // A cat whose redirection fails, or that fails itself, leaves nothing open or pending.
        {"cat " + shellQuote(source.string()) + " >> /no/such/folder/file", -1, ""},
        {"cat /no/such/file >> @F@", 1, ""},
        {"cat " + shellQuote(source.string()) + " >> @F@", 0, "real cat\n"},
        // Builtins on their own, without an operator that would send them to a subshell.
        {"umask 777", 0, ""},
        {"cd /", 0, ""},
        {"FOO=1", 0, ""},
        {"echo \"$(pwd) ${FOO-unset}\" > @F@", 0, cwd + " unset\n"},
        {"umask > @F@", 0, ""}, // compared below with the program's own umask
        {"exec >/dev/null 2>&1 3>&-; exit 5", 5, ""},
        {"echo still here > @F@", 0, "still here\n"},
        {"kill -KILL $$", 128 + 9, ""},
        {"echo after the shell died > @F@", 0, "after the shell died\n"},
        {"if then fi", -1, ""},
        {"echo after a syntax error > @F@", 0, "after a syntax error\n"},
        {std::string("exit 4\0exit 6", 13), 4, ""}, // nothing after a NUL
    };
    Shell shell;
    shell.inPlaceTools = kTools;
    for (const Step& step : steps) {
        shell.Execute(withScratch(step.command));
        // -1: whatever a fresh shell of the same kind gives (the shells differ there).
        const int expected =
            step.errorCode >= 0 ? step.errorCode : freshStatus(shell.program(), step.command);
        EXPECT_EQ(shell.ErrorCode(), expected) << step.command;
        const std::string wrote = takeScratch();
        if (step.command == "umask > @F@")
            EXPECT_EQ(wrote, runProgram("/bin/sh", {"-c", "umask"}).out);
        else
            EXPECT_EQ(wrote, step.wrote) << step.command;
    }
}

// A pipeline of the tools that run in place reports the failure of any of them, the last
// one's when several fail, whatever the last one did; any other pipeline's status is its last
// command's, as sh tells it.
TEST_F(ShellTest, PipelinesOfTheToolsReportAnyFailure)
{
    const std::string text = (dir / "text").string();
    writeFile(text, "h\n1\n");
    struct Case
    {
        std::string command;
        int errorCode;
        std::string wrote;
    };
    const Case cases[] = {
        {"cat /no/such/file | tail -n +2 >> @F@", 1, ""},
        {"lam -s x /no/such/file | tail -n +2 >> @F@", 1, ""},
        {"lam -s x " + shellQuote(text) + " | tail -n +2 >> @F@", 0, "x1\n"},
        {"lam | cat /dev/null", 2, ""},     // lam's usage error, the first command's
        {"lam | cat /no/such/file", 1, ""}, // both fail: the last one's
        {"cat /dev/null | cat /no/such/file | cat", 1, ""},
        {"cat " + shellQuote(text) + " | tail -n 1 >> /no/such/folder/file", -1, ""},
        {"cat " + shellQuote(text) + " >> @F@", 0, "h\n1\n"},
        {"cat /no/such/file >> @F@", 1, ""},
    };
    Shell shell;
    shell.inPlaceTools = kTools;
    // -1: the status of a failed redirection in a fresh shell of the same kind.
    const int redirectionFailed = freshStatus(shell.program(), "true > /no/such/folder/file");
    for (const Case& c : cases) {
        shell.Execute(withScratch(c.command));
        EXPECT_EQ(shell.ErrorCode(), c.errorCode >= 0 ? c.errorCode : redirectionFailed)
            << c.command;
        EXPECT_EQ(takeScratch(), c.wrote) << c.command;
    }

    // Tools not named run in a subshell: the last command's status, the others' unseen.
    Shell plain;
    plain.inPlaceTools = {"tail"};
    plain.Execute(withScratch("cat /no/such/file | tail -n +2 >> @F@"));
    EXPECT_EQ(plain.ErrorCode(), 0);
    EXPECT_EQ(takeScratch(), "");
    plain.Execute("lam | cat /dev/null");
    EXPECT_EQ(plain.ErrorCode(), 0);
}

// Whether a tool is on the commands' PATH.
TEST_F(ShellTest, FindsTellsWhetherAToolIsThere)
{
    Shell shell;
    EXPECT_TRUE(shell.Finds("cat"));
    EXPECT_TRUE(shell.Finds("lam"));
    EXPECT_FALSE(shell.Finds("no-such-tool-anywhere"));
    EXPECT_FALSE(shell.Finds("it's; touch PWNED"));
    EXPECT_FALSE(fs::exists("PWNED"));

    // A tool that was there when the shell last ran it, and has gone since.
    TempDir tools;
    fs::create_symlink(fs::exists("/usr/bin/tail") ? "/usr/bin/tail" : "/bin/tail", tools / "tail");
    EnvironmentOverride path("PATH");
    path.set(tools.path().string());
    Shell withOurs;
    withOurs.Execute("tail -n 1 /dev/null");
    EXPECT_EQ(withOurs.ErrorCode(), 0);
    fs::remove(tools / "tail");
    EXPECT_FALSE(withOurs.Finds("tail"));
    // cat built into the shell is found on any PATH.
    EXPECT_EQ(withOurs.Finds("cat"), withOurs.catBuiltIn());

    // Nor does a function file that ksh93 would load for a missing tool stand in for it.
    TempDir functionFiles;
    writeFile(functionFiles / "no-such-tool", "function no-such-tool { touch PWNED; }\n");
    EnvironmentOverride functions("FPATH");
    functions.set(functionFiles.path().string());
    Shell withFunctions;
    EXPECT_FALSE(withFunctions.Finds("no-such-tool"));
    withFunctions.Execute("no-such-tool");
    EXPECT_EQ(withFunctions.ErrorCode(), 127);
    EXPECT_FALSE(fs::exists("PWNED"));
}

// The shell sees the program's environment without what could change what its commands do,
// and a PATH without empty entries, which would mean the working folder.
TEST_F(ShellTest, EnvironmentIsCleaned)
{
    const std::string tools = helperToolsDirectory().string();
    const char* const hostile[] = {"BASH_FUNC_cat%%",
                                   "BASH_FUNC_echo%%",
                                   "SHELLOPTS",
                                   "BASHOPTS",
                                   "PS4",
                                   "ENV",
                                   "BASH_ENV",
                                   "CDPATH",
                                   "GLOBIGNORE",
                                   "IFS",
                                   "SHELL",
                                   "FPATH",
                                   "A__z",
                                   "ERROR_OPTIONS"};
    const std::string hostileValue = "() { touch PWNED; }";
    std::vector<std::unique_ptr<EnvironmentOverride>> overrides;
    for (const char* name : hostile) {
        overrides.push_back(std::make_unique<EnvironmentOverride>(name));
        overrides.back()->set(hostileValue);
    }
    EnvironmentOverride kept("MARROWIND_KEPT");
    kept.set("kept value");
    EnvironmentOverride path("PATH");
    struct Case
    {
        std::optional<std::string> path; // nullopt: no PATH at all
        std::string seen;
    };
    const Case cases[] = {
        {"/usr/bin:/bin", tools + ":/usr/bin:/bin"},
        {":/usr/bin::/bin:", tools + ":/usr/bin:/bin"},
        {"", tools + ":/usr/local/bin:/usr/bin:/bin"},
        {":", tools + ":/usr/local/bin:/usr/bin:/bin"},
        {std::nullopt, tools + ":/usr/local/bin:/usr/bin:/bin"},
    };
    for (const Case& c : cases) {
        if (c.path)
            path.set(*c.path);
        else
            unsetenv("PATH");
        Shell shell; // takes the environment as it starts
        shell.Execute(withScratch("env > @F@"));
        const std::string seen = "\n" + takeScratch();
        EXPECT_NE(seen.find("\nPATH=" + c.seen + "\n"), std::string::npos)
            << c.path.value_or("(none)") << "\n"
            << seen;
        EXPECT_NE(seen.find("MARROWIND_KEPT=kept value\n"), std::string::npos) << seen;
        // (ksh93 hands its commands an A__z of its own.)
        for (const char* name : hostile)
            EXPECT_EQ(seen.find(std::string("\n") + name + "=" + hostileValue), std::string::npos)
                << name;
    }
}

TEST_F(ShellTest, OutputOfAnySizeNeverStallsTheRunner)
{
    const fs::path big = dir / "big";
    writeFile(big, std::string(8 << 20, 'x'));
    Shell shell;
    shell.inPlaceTools = kTools;
    shell.Execute("cat " + shellQuote(big.string()));
    EXPECT_EQ(shell.ErrorCode(), 0);
    shell.Execute("cat " + shellQuote(big.string()) + " " + shellQuote(big.string()) + " | cat");
    EXPECT_EQ(shell.ErrorCode(), 0);
    shell.Execute("yes | head -c 20000000; sleep 5 2>/dev/null & exit 3"); // a child lingers
    EXPECT_EQ(shell.ErrorCode(), 3);
}

TEST_F(ShellTest, LongCommandsArriveWhole)
{
    const std::string text(1 << 20, 'y');
    Shell shell;
    shell.Execute(withScratch("printf '%s' '" + text + "' > @F@"));
    EXPECT_EQ(shell.ErrorCode(), 0);
    EXPECT_EQ(takeScratch(), text);
}

// Our own lam is the one the commands run, even where the program's PATH leads to another
// first.
TEST_F(ShellTest, OurLamComesFirstOnThePath)
{
    const fs::path tools = helperToolsDirectory();
    ASSERT_FALSE(tools.empty());
    TempDir other;
    writeFile(other / "lam", "#!/bin/sh\necho other lam\n");
    fs::permissions(other / "lam", fs::perms::owner_all);
    EnvironmentOverride path("PATH");
    path.set(other.path().string() + ":/usr/bin:/bin");
    Shell shell;
    shell.Execute(withScratch("command -v lam > @F@"));
    EXPECT_EQ(takeScratch(), (tools / "lam").string() + "\n");
    shell.Execute(withScratch("lam -s x /dev/null > @F@"));
    EXPECT_EQ(shell.ErrorCode(), 0);
    EXPECT_EQ(takeScratch(), "");
}

// whileWaiting keeps a caller alive during a long command and can end it, together with
// everything the command started; the next command gets a fresh shell.
TEST_F(ShellTest, WhileWaitingCanEndTheCommandAndAllItStarted)
{
    Shell shell;
    int calls = 0;
    shell.whileWaiting = [&] { return ++calls < 3; };
    // A background writer and a foreground sleeper: both belong to the command.
    shell.Execute(withScratch("(sleep 1; echo late > @F@) & sleep 30"));
    EXPECT_TRUE(shell.Interrupted());
    EXPECT_EQ(shell.ErrorCode(), 128 + SIGKILL);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(childProcesses().empty());

    shell.whileWaiting = {};
    shell.Execute("exit 4");
    EXPECT_FALSE(shell.Interrupted());
    EXPECT_EQ(shell.ErrorCode(), 4);
    sleepFor(kOutlastsSlowTools); // the background writer would have written by now
    EXPECT_FALSE(fs::exists(scratch()));
}

#ifdef __linux__ // where a process can adopt the orphans of its descendants
// The processes of the command's group, this process's included: every process whose group is
// group, ended (but not yet reaped) ones too.
std::vector<pid_t> groupMembers(pid_t group)
{
    std::vector<pid_t> members;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (command) state ppid pgrp ...": the command may hold anything but ends at the
        // last ')'.
        const std::string stat = readFile(entry.path() / "stat");
        const size_t end = stat.rfind(')');
        if (end == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(end + 1));
        std::string state;
        pid_t parent = 0, processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group)
            members.push_back(pid_t(std::stoi(name)));
    }
    return members;
}

// Once Execute returns after ending a command, every process of the command has ended and been
// reaped, its tools' children too, so that none of them can write afterwards. The runner runs
// in a child process; were it not to adopt the orphans of its shell, they would come to this
// process, which reaps nothing until the child has looked.
TEST_F(ShellTest, NoProcessOfAnEndedCommandOutlivesExecute)
{
#ifdef MARROWIND_POSIX_PROCESS_GROUP
    GTEST_SKIP() << "only Linux's process groups take in the orphans of their shell";
#endif
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
    const pid_t runner = fork();
    if (runner == 0) {
        // The child reports by its exit status alone: 0 when none is left, 1 when some are,
        // 2 when the command was not ended as asked.
        pid_t group = -1;
        int status = 2;
        {
            Shell shell;
            shell.whileWaiting = [&] {
                const std::vector<pid_t> shells = childProcesses();
                if (shells.size() != 1)
                    return true;
                group = shells[0];
                // The shell and what it started for the command (a subshell and the sleeps,
                // or the sleeps alone where the shell forks no subshell).
                return groupMembers(group).size() < 3;
            };
            // sleep by its path: ksh93 has a sleep built in, which starts no process.
            const std::string sleep =
                fs::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep";
            shell.Execute(sleep + " 30 & " + sleep + " 30");
            if (shell.Interrupted() && group > 0)
                status = groupMembers(group).empty() ? 0 : 1;
        }
        _exit(status);
    }
    ASSERT_GT(runner, 0) << std::strerror(errno);
    int status = 0;
    const bool ended =
        waitUntil([&] { return waitpid(runner, &status, WNOHANG) == runner; }, 20000);
    if (!ended) {
        kill(runner, SIGKILL);
        waitpid(runner, &status, 0);
    }
    // What came to this process is reaped now (ended, since the group was killed).
    for (pid_t orphan : childProcesses())
        waitpid(orphan, nullptr, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
    ASSERT_TRUE(ended) << "the runner did not end";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(WEXITSTATUS(status), 2) << "the command was not ended";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "processes of the command outlived Execute";
}
#endif

// A shell killed from outside under a command: Execute reports it, and returns only when the
// command's own processes are gone too, so none of them can write afterwards.
TEST_F(ShellTest, ShellDyingUnderACommandTakesItsToolsAlong)
{
    Shell shell;
    bool killed = false;
    shell.whileWaiting = [&] {
        if (!killed) {
            for (pid_t child : childProcesses())
                kill(child, SIGKILL);
            killed = true;
        }
        return true;
    };
    shell.Execute(withScratch("sleep 1; echo late > @F@"));
    EXPECT_TRUE(shell.Interrupted());
    EXPECT_EQ(shell.ErrorCode(), 128 + SIGKILL);
    EXPECT_TRUE(childProcesses().empty());
    sleepFor(kOutlastsSlowTools);
    EXPECT_FALSE(fs::exists(scratch()));
}

// Every other read and send of the runner is interrupted by a signal first (EINTR): the
// commands still run, once each, and report their own status.
TEST_F(ShellTest, InterruptedReadsAndWritesAreRetried)
{
    static int reads = 0, sends = 0;
    const SystemCallsOverride interrupted([](SystemCalls& calls) {
        calls.read = [](int fd, void* buffer, size_t size) -> ssize_t {
            if (++reads % 2 == 1) {
                errno = EINTR;
                return -1;
            }
            return realSystemCalls().read(fd, buffer, size);
        };
        calls.send = [](int fd, const void* data, size_t size, int flags) -> ssize_t {
            if (++sends % 2 == 1) {
                errno = EINTR;
                return -1;
            }
            return realSystemCalls().send(fd, data, size, flags);
        };
    });
    Shell shell;
    shell.Execute(withScratch("echo one >> @F@"));
    EXPECT_EQ(shell.ErrorCode(), 0);
    shell.Execute(withScratch("echo two >> @F@; exit 3"));
    EXPECT_EQ(shell.ErrorCode(), 3);
    EXPECT_FALSE(shell.Interrupted());
    EXPECT_EQ(takeScratch(), "one\ntwo\n");
    EXPECT_GT(reads, 2);
    EXPECT_GT(sends, 2);
}

// A shell that died while idle is replaced before the next command, which runs as usual.
TEST_F(ShellTest, ShellThatDiedBetweenCommandsIsReplaced)
{
    Shell shell;
    shell.Execute("true");
    const std::vector<pid_t> before = childProcesses();
    ASSERT_EQ(before.size(), 1u);
    kill(before[0], SIGKILL);
    // Until it has ended (a zombie, not yet reaped by the runner).
    ASSERT_TRUE(waitUntil([&] { return hasEnded(before[0]); }, 5000));
    shell.Execute(withScratch("echo again > @F@"));
    EXPECT_FALSE(shell.Interrupted());
    EXPECT_EQ(shell.ErrorCode(), 0);
    EXPECT_EQ(takeScratch(), "again\n");
    const std::vector<pid_t> after = childProcesses();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]);
}

// No shell can be started: the runner says why, as an input/output failure.
TEST_F(ShellTest, ShellThatCannotStartIsAnIOException)
{
    const SystemCallsOverride failing([](SystemCalls& calls) {
        calls.spawn = [](const char*, char* const[], char* const[], int, int) -> pid_t {
            errno = EAGAIN;
            return -1;
        };
    });
    try {
        Shell shell;
        FAIL() << "a shell started";
    } catch (const IOException& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "cannot start /bin/sh: " + std::string(std::strerror(EAGAIN)));
        EXPECT_EQ(failure.errorNumber(), EAGAIN);
    }
    EXPECT_TRUE(childProcesses().empty());
}

// Variables that ksh93 would heed change nothing: a SHELL naming a restricted shell (it would
// refuse every ">>"), ERROR_OPTIONS asking for a core dump at any error message (a failed cat
// would end the shell).
TEST_F(ShellTest, Ksh93VariablesChangeNothing)
{
    writeFile(dir / "source", "row\n");
    const std::pair<const char*, const char*> cases[] = {
        {"SHELL", "/bin/rksh"},
        {"ERROR_OPTIONS", "core=1"},
    };
    for (const auto& [name, value] : cases) {
        EnvironmentOverride variable(name);
        variable.set(value);
        Shell shell;
        shell.inPlaceTools = kTools;
        shell.Execute(withScratch("cat " + shellQuote((dir / "source").string()) + " >> @F@"));
        EXPECT_EQ(shell.ErrorCode(), 0) << name;
        EXPECT_EQ(takeScratch(), "row\n") << name;
        shell.Execute(withScratch("cat /no/such/file >> @F@"));
        EXPECT_EQ(shell.ErrorCode(), 1) << name;
        EXPECT_FALSE(shell.Interrupted()) << name;
    }
}

// A cat line, which may run inside the shell itself (ksh93's built-in cat), leaves nothing
// behind for the next: no descriptor on its output, whether it succeeded or failed, and a cat
// stuck on its input can still be stopped.
TEST_F(ShellTest, CatLinesLeaveNothingInTheShell)
{
    const fs::path source = dir / "source";
    writeFile(source, "row\n");
    fs::create_directory(dir / "folder");
    const std::string cat = "cat " + shellQuote(source.string());
    struct Case
    {
        std::string command;
        bool fails;
    };
    const Case cases[] = {
        {cat + " >> @F@", false},
        {"cat /no/such/file >> @F@", true},
        {"cat " + shellQuote((dir / "folder").string()) + " >> @F@", true},
        {cat + " >> /dev/full", true},
        {cat + " >> " + shellQuote((dir / "folder").string()), true},
    };
    Shell shell;
    shell.inPlaceTools = kTools;
    for (const Case& c : cases) {
        shell.Execute(withScratch(c.command));
        EXPECT_EQ(shell.ErrorCode() != 0, c.fails) << c.command << ": " << shell.ErrorCode();
        EXPECT_FALSE(shell.Interrupted()) << c.command;
        const std::vector<pid_t> shells = childProcesses();
        ASSERT_EQ(shells.size(), 1u);
        EXPECT_FALSE(holdsOpen(shells[0], scratch())) << c.command;
        EXPECT_FALSE(holdsOpen(shells[0], "/dev/full")) << c.command;
        // The next line appends exactly its file, and its status is its own.
        fs::remove(scratch());
        shell.Execute(withScratch(cat + " >> @F@"));
        EXPECT_EQ(shell.ErrorCode(), 0) << "after " << c.command;
        EXPECT_EQ(takeScratch(), "row\n") << "after " << c.command;
    }

    // Waiting for a writer on a named pipe: stopping it ends the shell it runs in, and the next
    // line runs in a fresh one.
    const fs::path pipe = dir / "pipe";
    makeFifo(pipe);
    FifoUnblocker unblocker(pipe); // fails the test instead of hanging it
    int calls = 0;
    shell.whileWaiting = [&] { return ++calls < 3; };
    shell.Execute(withScratch("cat " + shellQuote(pipe.string()) + " >> @F@"));
    EXPECT_TRUE(shell.Interrupted());
    EXPECT_EQ(shell.ErrorCode(), 128 + SIGKILL);
    EXPECT_FALSE(unblocker.unblocked());
    EXPECT_TRUE(childProcesses().empty());
    shell.whileWaiting = {};
    shell.Execute(withScratch(cat + " >> @F@"));
    EXPECT_EQ(shell.ErrorCode(), 0);
    EXPECT_EQ(takeScratch(), "row\n");
}

// A full disk fails the cat line that met it; nothing of it reaches the next line, which writes
// exactly its own file elsewhere and reports its own status.
TEST_F(ShellTest, FullDiskFailsOnlyItsOwnLine)
{
    const fs::path small = dir / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    const fs::path big = dir / "big";
    writeFile(big, std::string(1 << 20, 'x'));
    writeFile(dir / "source", "row\n");
    Shell shell;
    shell.inPlaceTools = kTools;
    shell.Execute("cat " + shellQuote(big.string()) + " >> " +
                  shellQuote((small / "out").string()));
    const int full = shell.ErrorCode();
    const bool interrupted = shell.Interrupted();
    shell.Execute(withScratch("cat " + shellQuote((dir / "source").string()) + " >> @F@"));
    umount(small.c_str());
    EXPECT_NE(full, 0);
    EXPECT_FALSE(interrupted);
    EXPECT_EQ(shell.ErrorCode(), 0);
    EXPECT_EQ(takeScratch(), "row\n");
}

// A file size limit (ulimit -f) fails the cat line that passed it, and only that line, even
// where cat is built into the shell and writes from it.
TEST_F(ShellTest, FileSizeLimitFailsOnlyItsOwnLine)
{
    const fs::path big = dir / "big";
    writeFile(big, std::string(1 << 20, 'x'));
    writeFile(dir / "source", "row\n");
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit unlimited = limit;
    limit.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::optional<Shell> shell;
    shell.emplace(); // the shell has the limit; the test, from here on, not
    shell->inPlaceTools = kTools;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    shell->Execute(withScratch("cat " + shellQuote(big.string()) + " >> @F@"));
    EXPECT_NE(shell->ErrorCode(), 0);
    EXPECT_FALSE(shell->Interrupted());
    EXPECT_EQ(fs::file_size(scratch()), 64u * 1024);
    fs::remove(scratch());
    shell->Execute(withScratch("cat " + shellQuote((dir / "source").string()) + " >> @F@"));
    EXPECT_EQ(shell->ErrorCode(), 0);
    EXPECT_FALSE(shell->Interrupted());
    EXPECT_EQ(takeScratch(), "row\n");
}

// Where ksh93 93u+m is installed, it runs lines of cat, with cat built in; a test run with
// MARROWIND_TESTS_SHELL=sh has /bin/sh alone. Lines of other tools run in /bin/sh, which starts
// them at less cost.
TEST(ShellChoiceTest, Ksh93IsPreferredWithCatBuiltIn)
{
    const Shell forTools(ShellFor::ToolLines);
    EXPECT_EQ(forTools.program(), "/bin/sh");
    EXPECT_FALSE(forTools.catBuiltIn());
    Shell shell;
    if (testsUseShAlone()) {
        EXPECT_EQ(shell.program(), "/bin/sh");
        EXPECT_EQ(shell.description(), "/bin/sh");
        EXPECT_FALSE(shell.catBuiltIn());
        return;
    }
    if (!ksh93Installed())
        GTEST_SKIP() << "ksh93 is not installed here";
    const std::vector<std::string> places = ksh93Locations();
    EXPECT_NE(std::find(places.begin(), places.end(), shell.program()), places.end())
        << shell.program();
    EXPECT_TRUE(shell.catBuiltIn());
    EXPECT_TRUE(std::regex_match(shell.description(),
                                 std::regex("ksh93 \\(/.*ksh93, Version .*93u\\+m/.*\\), with "
                                            "cat built in")))
        << shell.description();
    // Its cat is the builtin, whatever PATH holds.
    shell.Execute("whence -t cat | read kind && test \"$kind\" = builtin");
    EXPECT_EQ(shell.ErrorCode(), 0);
}

// Anything at ksh93's place that is not a usable ksh93 leaves the commands to /bin/sh.
TEST(ShellChoiceTest, FallsBackToShWhenKsh93FailsItsCheck)
{
    TempDir dir;
    // A shell that answers the check as it is told to, and runs nothing.
    const auto fake = [&](const std::string& name, const std::string& answer) {
        const fs::path path = dir / name;
        writeFile(path, "#!/bin/sh\nwhile read -r line; do case $line in *sh.version*) printf "
                        "'%s\\n' '" +
                            answer + "';; esac; done\n");
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    };
    struct Case
    {
        const char* label;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"none", {}},
        {"missing", {(dir / "missing").string()}},
        {"not ksh93", {"/bin/sh"}},
        {"ksh93 93u+", {fake("old", "Version M 93u+ 2012-08-01|builtin")}},
        {"ksh2020", {fake("2020", "Version A 2020.0.0|builtin")}},
        {"cat not built in", {fake("nocat", "Version AJM 93u+m/1.0.4 2022-10-22|file")}},
        {"dies", {"/bin/false"}},
    };
    for (const Case& c : cases) {
        const ShellChoiceOverride choice([&](ShellChoice& it) { it.ksh93Paths = c.paths; });
        Shell shell;
        EXPECT_EQ(shell.program(), "/bin/sh") << c.label;
        EXPECT_FALSE(shell.catBuiltIn()) << c.label;
        EXPECT_EQ(childProcesses().size(), 1u) << c.label; // the one it tried is gone
        shell.Execute("exit 5");
        EXPECT_EQ(shell.ErrorCode(), 5) << c.label;
    }
    // One that answers as ksh93 does is taken; a fake one then runs nothing at all.
    const ShellChoiceOverride choice([&](ShellChoice& it) {
        it.ksh93Paths = {fake("new", "Version AJM 93u+m/1.0.4 2022-10-22|builtin")};
    });
    Shell shell;
    EXPECT_EQ(shell.program(), (dir / "new").string());
    EXPECT_EQ(shell.description(), "ksh93 (" + (dir / "new").string() +
                                       ", Version AJM 93u+m/1.0.4 2022-10-22), with "
                                       "cat built in");
}

TEST(ShellChoiceTest, Ksh93Versions)
{
    const std::pair<const char*, bool> cases[] = {
        {"Version AJM 93u+m/1.0.4 2022-10-22", true},
        {"Version AJM 93u+m/1.0.10 2024-08-01", true},
        {"Version AJM 93u+m/1.1.0-alpha 2023-05-01", true},
        {"Version AJM 93u+m/2.0.0 2030-01-01", true},
        {"Version AJM 93u+m/0.9.9 2021-01-01", false},
        {"Version M 93u+ 2012-08-01", false},
        {"Version A 2020.0.0", false},
        {"Version AJM 93u+m/ 2022-10-22", false},
        {"Version AJM 93u+m/1", false},
        {"Version AJM 93u+m/x.1", false},
        {"", false},
    };
    for (const auto& [version, usable] : cases)
        EXPECT_EQ(isUsableKsh93Version(version), usable) << version;
}

} // namespace
