#include "platform/shell.h"

#include "platform/io_exception.h"
#include "platform/program_location.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <sys/wait.h>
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

// Commands whose exit code and written file must be what a fresh `sh -c` gives.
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
    "cat < /no/such/file",
};

TEST_F(ShellTest, EachCommandBehavesAsInAFreshShell)
{
    Shell shell;
    EXPECT_EQ(shell.ErrorCode(), 0);
    for (const std::string& line : kLikeAFreshShell) {
        const std::string command = withScratch(line);
        shell.Execute(command);
        const int ours = shell.ErrorCode();
        const std::string oursWrote = takeScratch();

        const ProgramResult fresh = runProgram("/bin/sh", {"-c", command});
        const std::string freshWrote = takeScratch();
        EXPECT_EQ(ours, fresh.exitCode) << line;
        EXPECT_EQ(oursWrote, freshWrote) << line;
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
        {"if then fi", 2, ""},
        {"echo after a syntax error > @F@", 0, "after a syntax error\n"},
        {std::string("exit 4\0exit 6", 13), 4, ""}, // nothing after a NUL
    };
    Shell shell;
    for (const Step& step : steps) {
        shell.Execute(withScratch(step.command));
        EXPECT_EQ(shell.ErrorCode(), step.errorCode) << step.command;
        const std::string wrote = takeScratch();
        if (step.command == "umask > @F@")
            EXPECT_EQ(wrote, runProgram("/bin/sh", {"-c", "umask"}).out);
        else
            EXPECT_EQ(wrote, step.wrote) << step.command;
    }
}

// A pipeline of the tools reports the failure of any of them, the last one's when several
// fail, whatever the last one did.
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
        {"cat " + shellQuote(text) + " | tail -n 1 >> /no/such/folder/file", 2, ""},
        {"cat " + shellQuote(text) + " >> @F@", 0, "h\n1\n"},
        {"cat /no/such/file >> @F@", 1, ""},
    };
    Shell shell;
    for (const Case& c : cases) {
        shell.Execute(withScratch(c.command));
        EXPECT_EQ(shell.ErrorCode(), c.errorCode) << c.command;
        EXPECT_EQ(takeScratch(), c.wrote) << c.command;
    }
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
    fs::create_symlink(fs::exists("/usr/bin/cat") ? "/usr/bin/cat" : "/bin/cat", tools / "cat");
    EnvironmentOverride path("PATH");
    path.set(tools.path().string());
    Shell withOurs;
    withOurs.Execute("cat /dev/null");
    EXPECT_EQ(withOurs.ErrorCode(), 0);
    fs::remove(tools / "cat");
    EXPECT_FALSE(withOurs.Finds("cat"));
}

// The shell sees the program's environment without what could change what its commands do,
// and a PATH without empty entries, which would mean the working folder.
TEST_F(ShellTest, EnvironmentIsCleaned)
{
    const std::string tools = helperToolsDirectory().string();
    const char* const hostile[] = {
        "BASH_FUNC_cat%%", "BASH_FUNC_echo%%", "SHELLOPTS",  "BASHOPTS", "PS4", "ENV",
        "BASH_ENV",        "CDPATH",           "GLOBIGNORE", "IFS"};
    std::vector<std::unique_ptr<EnvironmentOverride>> overrides;
    for (const char* name : hostile) {
        overrides.push_back(std::make_unique<EnvironmentOverride>(name));
        overrides.back()->set("() { touch PWNED; }");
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
        for (const char* name : hostile)
            EXPECT_EQ(seen.find(std::string("\n") + name + "="), std::string::npos) << name;
    }
}

TEST_F(ShellTest, OutputOfAnySizeNeverStallsTheRunner)
{
    const fs::path big = dir / "big";
    writeFile(big, std::string(8 << 20, 'x'));
    Shell shell;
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
            shell.Execute("sleep 30 & sleep 30");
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

} // namespace
