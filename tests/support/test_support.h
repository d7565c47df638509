#pragma once

#include "platform/containers.h"
#include "platform/folder_chooser.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/show_url.h"
#include "platform/system_calls.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void writeFile(const std::filesystem::path& path, const std::string& bytes);
// Makes a FIFO (named pipe) at path; throws when it cannot.
void makeFifo(const std::filesystem::path& path);
// Leaves a Unix domain socket at path, as a server that has gone would; throws when it cannot.
void makeSocket(const std::filesystem::path& path);

// While it lives, keeps whatever opens or reads the FIFO at path from waiting for it for
// ever: once a second it opens the FIFO for writing and closes it again, which gives a reader
// that waits end of file. unblocked() then tells the test that something waited on the FIFO,
// so the test fails instead of hanging.
class FifoUnblocker
{
public:
    explicit FifoUnblocker(std::filesystem::path path);
    ~FifoUnblocker();
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

    bool unblocked() const { return m_unblocked; }

private:
    std::filesystem::path m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_unblocked{false};
    std::thread m_thread;
};
// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// A value as comparable text: "nil", "string Report", "integer 7", "real 2.5", "true", "false",
// "date 2020-02-29T12:00:00Z", "folder /path", "object" or "other".
std::string describe(const Variant& value);
// A folder as describe shows it: "folder /path".
std::string folderText(const std::filesystem::path& folder);
// What the dictionary holds under key, described as above; "absent" when the dictionary is
// missing or has no such key.
std::string describeEntry(const std::shared_ptr<Dictionary>& settings, const QString& key);

// Records every MsgBox text while it lives, instead of showing it.
class MsgBoxRecorder
{
public:
    MsgBoxRecorder();
    ~MsgBoxRecorder();
    QStringList messages;

private:
    MsgBoxHandler m_previous;
};

// Records the addresses handed to ShowURL while it lives, instead of opening them.
class ShowURLRecorder
{
public:
    ShowURLRecorder();
    ~ShowURLRecorder();
    ShowURLRecorder(const ShowURLRecorder&) = delete;
    ShowURLRecorder& operator=(const ShowURLRecorder&) = delete;

    QStringList urls;

private:
    ShowURLHandler m_previous;
};

// What a folder dialog was asked to show.
struct ShownDialog
{
    QString title;
    QString prompt;
    QString caption;
    std::string initialDirectory; // empty when none was set
};

// Stands in for the folder dialog while it lives: answers each request with the next scripted
// folder (nil, as a cancel, once the script has run out) and records what was shown.
class ScriptedChooser
{
public:
    ScriptedChooser();
    ~ScriptedChooser();
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;

    std::deque<FolderItem> answers;
    std::vector<ShownDialog> shown;

private:
    FolderChooser m_previous;
};

// Lets a test set one environment variable while it lives, then restores what the environment
// held: the earlier value, or no such variable when there was none. Until set() the variable is
// left as it is.
class EnvironmentOverride
{
public:
    explicit EnvironmentOverride(const char* name);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    void set(const std::string& value);

private:
    QByteArray m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

struct ProgramResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs program with arguments and collects its output and exit code. Standard input is the
// file input, or empty when none is given. whileRunning, when given, is called with the
// program's pid once it has started, before waiting for it to end. environment, when given,
// is all the program's environment ("NAME=value" each, as env -i gives it); otherwise it has
// this process's.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingDirectory = {},
                         const std::filesystem::path& input = {},
                         const std::function<void(pid_t)>& whileRunning = {},
                         const std::optional<std::vector<std::string>>& environment = {});

// Whether the standard error of a run is what a test expects: empty when piece is empty, as
// where nothing went wrong; holding piece when it is not, as where the problem is told.
::testing::AssertionResult standardErrorFits(const ProgramResult& result, const std::string& piece);

// While it lives, shell runners started in this process choose their shell as change left
// shellChoice(); then the choice is as it was.
class ShellChoiceOverride
{
public:
    explicit ShellChoiceOverride(const std::function<void(ShellChoice&)>& change);
    ~ShellChoiceOverride();
    ShellChoiceOverride(const ShellChoiceOverride&) = delete;
    ShellChoiceOverride& operator=(const ShellChoiceOverride&) = delete;

private:
    ShellChoice m_previous;
};

// The shell and combine tests run twice under CTest: once as the programs run, and once with
// MARROWIND_TESTS_SHELL=sh, where every runner of the test program uses /bin/sh alone (set up
// as the program starts) and the command-line tests run a build of marrowind-combine that does
// the same. True in that second run.
bool testsUseShAlone();

// Whether ksh93 is installed at one of the places a shell runner looks for it.
bool ksh93Installed();

// While it lives, the cat and tail found first on PATH are the real ones started late: each
// first sleeps for the given time, so that a job's command is still running when a test acts.
// Shell runners started meanwhile in this process do not build cat in, so that theirs is the
// slow one too. (Our own lam stays first: it comes from the program's helper folder.)
class SlowTools
{
public:
    explicit SlowTools(const std::string& seconds);
    SlowTools(const SlowTools&) = delete;
    SlowTools& operator=(const SlowTools&) = delete;

private:
    TempDir m_folder;
    EnvironmentOverride m_path{"PATH"};
    ShellChoiceOverride m_catFromPath{[](ShellChoice& choice) { choice.catBuiltIn = false; }};
};

// How long, in milliseconds, a test waits before it checks that nothing came late: longer than
// a tool that SlowTools("1") or a "sleep 1" holds back takes to run.
inline constexpr int kOutlastsSlowTools = 1500;

// Whether a tool that the shell of a combine job started is running on file (one of its
// arguments is file's path); job is the process that runs the job, whose shell is its child.
// Under SlowTools it is true from the moment the tool has started while it still waits.
bool toolRunsOn(pid_t job, const std::filesystem::path& file);

// While it lives, the shell runner's system calls are the real ones as change left them.
class SystemCallsOverride
{
public:
    explicit SystemCallsOverride(const std::function<void(SystemCalls&)>& change);
    ~SystemCallsOverride();
    SystemCallsOverride(const SystemCallsOverride&) = delete;
    SystemCallsOverride& operator=(const SystemCallsOverride&) = delete;

private:
    SystemCalls m_previous;
};

// The processes whose parent is parent (by default this process).
std::vector<pid_t> childProcesses(pid_t parent = getpid());
// Whether the process has ended: it is a zombie not yet reaped, or gone.
bool hasEnded(pid_t process);
// Whether the process is stopped (by SIGSTOP, say).
bool isStopped(pid_t process);
// Whether the process has a descriptor open on file.
bool holdsOpen(pid_t process, const std::filesystem::path& file);

// Checks condition about every 10 ms until it holds or timeoutMs have passed, without running
// an event loop; tells whether it held. The time allowed should be generous: it is spent only
// when the test fails.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
// Sleeps for the given number of milliseconds.
void sleepFor(int milliseconds);

} // namespace testing_support
