/*
 * Implements helpers shared by the tests: temporary folders and files, FIFOs and sockets, running
 * a program as a child with its output captured, and reading /proc to follow processes. Several
 * types replace a global (message-box, URL or folder-chooser handler, environment variable, shell
 * choice, system calls) in their constructor and put back the saved value in their destructor, so
 * nested scopes restore outer state in reverse order. The /proc queries read a snapshot each time
 * and treat a vanished process as ended, so callers poll them through waitUntil.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn when runProgram is given no environment, so the child inherits the test's
// own.
extern char** environ;

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir()
{
    // mkdtemp replaces the six X characters in place with unique ones and creates the folder,
    // which is why the pattern's own buffer is handed over.
    std::string pattern = (fs::temp_directory_path() / "marrowind-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // A destructor must not throw, so every error is ignored. An iterator that fails simply ends
    // the loop.
    std::error_code ignored;
    // Tests take permissions away; give them back so that everything can be removed.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Symbolic links are skipped so that permissions are not changed on targets outside the
        // folder.
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_path, ignored);
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // The file is truncated, and written in binary so that the bytes land exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Checked after writing, so both a failed open and a failed write throw.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void makeFifo(const fs::path& path)
{
    // Readable and writable by the owner only. An existing path makes mkfifo fail, which throws
    // here.
    if (mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO at " + path.string());
}

void makeSocket(const fs::path& path)
{
    // Zero-filled, so sun_path is NUL-terminated after the copy.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The ">=" keeps room for the terminating NUL.
    if (name.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + name);
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket file. The descriptor is closed right away, leaving a socket on
    // disk with nothing listening.
    const bool bound =
        fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    if (!bound)
        throw std::runtime_error("cannot make a socket at " + name);
}

FifoUnblocker::FifoUnblocker(fs::path path) : m_path(std::move(path))
{
    m_thread = std::thread([this] {
        // Sleeps in 100 ms steps so a stop is noticed quickly, but tries the FIFO only every tenth
        // step, about once a second.
        for (int tenths = 1; !m_stop; ++tenths) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (tenths % 10 != 0)
                continue;
            // Opening for writing without waiting succeeds only while a reader has the FIFO
            // open, or waits to open it; a reader that does not wait is long gone by now.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                // Records that at least one reader was released.
                m_unblocked = true;
                ::close(fd); // the reader's end of file
            }
        }
    });
}

FifoUnblocker::~FifoUnblocker()
{
    // The thread sees the stop within one 100 ms step, so join returns promptly.
    m_stop = true;
    m_thread.join();
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, because the iterator range is empty at
    // once.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives one line of text per value so expectations can compare plain strings. For example, an
// integer 7 gives "integer 7" and a FolderItem gives "folder " followed by its path.
std::string describe(const Variant& value)
{
    switch (value.type()) {
    case Variant::TypeNil:
        return "nil";
    case Variant::TypeInteger:
        return "integer " + std::to_string(value.toInteger());
    case Variant::TypeDouble:
        // QString::number uses six significant digits by default: 0.25 gives "real 0.25" and 1e300
        // gives "real 1e+300".
        return "real " + QString::number(value.toDouble()).toStdString();
    case Variant::TypeDate:
        return "date " + value.toDate().text().toStdString();
    case Variant::TypeString:
        return "string " + value.toString().toStdString();
    case Variant::TypeBoolean:
        return value.toBoolean() ? "true" : "false";
    case Variant::TypeObject:
        // Objects other than a FolderItem all read "object".
        if (const auto item = value.objectAs<FolderItem>())
            return folderText(item->path());
        return "object";
    default:
        return "other";
    }
}

std::string folderText(const fs::path& folder)
{
    return "folder " + folder.string();
}

std::string describeEntry(const std::shared_ptr<Dictionary>& settings, const QString& key)
{
    // A null dictionary, as from a settings file that failed to load, and a missing key both read
    // "absent".
    if (!settings || !settings->HasKey(key))
        return "absent";
    return describe(settings->Value(key));
}

MsgBoxRecorder::MsgBoxRecorder()
{
    // The handler that was installed before is kept and put back by the destructor.
    m_previous = SetMsgBoxHandler([this](const QString& text) { messages.append(text); });
}

MsgBoxRecorder::~MsgBoxRecorder()
{
    SetMsgBoxHandler(m_previous);
}

ShowURLRecorder::ShowURLRecorder()
    : m_previous(SetShowURLHandler([this](const QString& url) { urls.append(url); }))
{}

ShowURLRecorder::~ShowURLRecorder()
{
    SetShowURLHandler(m_previous);
}

ScriptedChooser::ScriptedChooser()
{
    // Records each dialog's title, prompt, button caption and initial folder, empty when that
    // folder is nil. It then answers from the front of the queue, or with a default FolderItem
    // once the queue is empty.
    m_previous = SetFolderChooser([this](const SelectFolderDialog& dialog) {
        shown.push_back({dialog.Title, dialog.PromptText, dialog.ActionButtonCaption,
                         dialog.InitialDirectory.isNil()
                             ? std::string()
                             : dialog.InitialDirectory.path().string()});
        if (answers.empty())
            return FolderItem();
        FolderItem answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

ScriptedChooser::~ScriptedChooser()
{
    SetFolderChooser(m_previous);
}

// Notes whether the variable was set, as well as its value, so the destructor can tell "unset"
// from "set to empty".
EnvironmentOverride::EnvironmentOverride(const char* name)
    : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
{}

EnvironmentOverride::~EnvironmentOverride()
{
    if (m_wasSet)
        qputenv(m_name.constData(), m_previous);
    else
        qunsetenv(m_name.constData());
}

void EnvironmentOverride::set(const std::string& value)
{
    qputenv(m_name.constData(), QByteArray::fromStdString(value));
}

// Spawns program with argv[0] set to its path. Standard input comes from input, or /dev/null when
// input is empty, and standard output and error go to files in a private TempDir. The function
// waits for the child and returns the exit code and both texts.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const fs::path& workingDirectory, const fs::path& input,
                         const std::function<void(pid_t)>& whileRunning,
                         const std::optional<std::vector<std::string>>& environment)
{
    TempDir capture;
    const fs::path outPath = capture / "out";
    const fs::path errPath = capture / "err";

    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers point into args, which stays alive until the spawn has copied them.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // With no environment the child inherits environ. With one, the child gets exactly those
    // "NAME=value" strings, and an empty vector means an empty environment.
    std::vector<std::string> variables = environment.value_or(std::vector<std::string>());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(),
                                     O_RDONLY, 0);
    // The capture folder is new, so the files start empty and O_TRUNC is not needed.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addclose(&actions, 3); // whatever the test program has open there
    // posix_spawn has no working-directory action here, so the test process changes its own
    // current folder around the spawn and changes it back at once.
    const fs::path previous = fs::current_path();
    if (!workingDirectory.empty())
        fs::current_path(workingDirectory);
    pid_t pid = -1;
    // The path is used as given, without a PATH search.
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                  environment ? envp.data() : environ);
    if (!workingDirectory.empty())
        fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);

    ProgramResult result;
    // If the spawn fails, the result keeps its default values and nothing is waited for.
    if (error != 0)
        return result;
    // Called before waiting, so a test can signal or inspect the running child.
    if (whileRunning)
        whileRunning(pid);
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal reports 128 plus the signal number, as shells do: SIGKILL (9)
    // gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after the child has ended, so everything it wrote is in the files.
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

::testing::AssertionResult standardErrorFits(const ProgramResult& result, const std::string& piece)
{
    // An empty piece demands empty standard error; otherwise the piece must occur somewhere in it.
    if (piece.empty() ? result.err.empty() : result.err.find(piece) != std::string::npos)
        return ::testing::AssertionSuccess();
    if (piece.empty())
        return ::testing::AssertionFailure() << "standard error is not empty: " << result.err;
    return ::testing::AssertionFailure()
           << "standard error does not hold \"" << piece << "\": " << result.err;
}

ShellChoiceOverride::ShellChoiceOverride(const std::function<void(ShellChoice&)>& change)
    : m_previous(shellChoice())
{
    // The saved copy stays untouched while change edits the live choice in place.
    change(shellChoice());
}

ShellChoiceOverride::~ShellChoiceOverride()
{
    shellChoice() = m_previous;
}

namespace {

// Read as the test program starts, before any test makes a runner.
const bool g_shAlone = [] {
    // Read once, before any test makes a runner. Setting MARROWIND_TESTS_SHELL to "sh" empties the
    // ksh93 path list for the whole run.
    const bool shAlone = qgetenv("MARROWIND_TESTS_SHELL") == "sh";
    if (shAlone)
        shellChoice().ksh93Paths.clear();
    return shAlone;
}();

} // namespace

bool testsUseShAlone()
{
    return g_shAlone;
}

bool ksh93Installed()
{
    const std::vector<std::string> places = ksh93Locations();
    // True when any listed location is executable by this process.
    return std::any_of(places.begin(), places.end(),
                       [](const std::string& path) { return access(path.c_str(), X_OK) == 0; });
}

SlowTools::SlowTools(const std::string& seconds)
{
    // For cat and tail, writes a script of the same name that sleeps the given seconds and then
    // runs the real tool with its arguments. The script's folder is put first in PATH until the
    // object is destroyed.
    for (const char* tool : {"cat", "tail"}) {
        std::string real;
        for (const char* folder : {"/usr/bin/", "/bin/"}) {
            // The empty check keeps the first hit, so /usr/bin wins over /bin.
            if (real.empty() && access((std::string(folder) + tool).c_str(), X_OK) == 0)
                real = std::string(folder) + tool;
        }
        const fs::path script = m_folder / tool;
        writeFile(script, "#!/bin/sh\nsleep " + seconds + "\nexec " + real + " \"$@\"\n");
        // owner_all replaces the file's permissions with read, write and execute for the owner, so
        // the script can be run.
        fs::permissions(script, fs::perms::owner_all);
    }
    m_path.set(m_folder.path().string() + ":" + qgetenv("PATH").toStdString());
}

SystemCallsOverride::SystemCallsOverride(const std::function<void(SystemCalls&)>& change)
    : m_previous(systemCalls())
{
    // Starts from the real calls, not the current ones, so a nested override does not inherit the
    // outer one's changes.
    SystemCalls calls = realSystemCalls();
    change(calls);
    systemCalls() = calls;
}

SystemCallsOverride::~SystemCallsOverride()
{
    systemCalls() = m_previous;
}

namespace {

// A file of /proc/PID/; empty when the process is gone. Such a file can vanish between opening
// and reading it (the read then fails with ESRCH), so it is read without readFile, which throws.
std::string readProcessFile(const std::string& path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t got = 0;
    // Continues on data and on EINTR, and stops at end of file or at any other error.
    while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            text.append(buffer, size_t(got));
    }
    close(fd);
    // An error part-way through, such as ESRCH from a process that vanished, gives empty text, the
    // same as a missing file.
    return got < 0 ? std::string() : text;
}

struct ProcessStatus
{
    std::string state; // "R", "S", "Z" (ended, not yet reaped), ...
    std::string parent;
};

// What /proc/PID/stat says of the process ("PID (name) state PPID ...", where the name may hold
// spaces and ")"); nullopt when the process is gone.
std::optional<ProcessStatus> processStatus(const std::string& pid)
{
    const std::string stat = readProcessFile("/proc/" + pid + "/stat");
    // The last ')' ends the name: in "12 (a) b) S 1 ..." the rest is " S 1 ...", which gives state
    // "S" and parent "1".
    const size_t close = stat.rfind(')');
    // Empty text from a vanished process has no ')'.
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream rest(stat.substr(close + 1));
    ProcessStatus status;
    rest >> status.state >> status.parent;
    return status;
}

// The arguments the process was started with, its program first; empty once it has ended.
std::vector<std::string> commandLine(pid_t process)
{
    const std::string line = readProcessFile("/proc/" + std::to_string(process) + "/cmdline");
    std::vector<std::string> arguments;
    // Arguments are NUL-separated with a trailing NUL: "cat\0f\0" gives "cat" and "f", with no
    // empty argument at the end, because start reaches the size.
    for (size_t start = 0; start < line.size();) {
        // min turns npos into the end of the text for a last argument that has no NUL after it.
        const size_t end = std::min(line.find('\0', start), line.size());
        arguments.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

} // namespace

std::vector<pid_t> childProcesses(pid_t parent)
{
    std::vector<pid_t> children;
    const std::string wanted = std::to_string(parent);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        // Skips entries of /proc that are not processes, such as "self".
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::optional<ProcessStatus> status = processStatus(name);
        // A process that vanishes during the scan is not counted. The order of the children is not
        // specified.
        if (status && status->parent == wanted)
            children.push_back(pid_t(std::stoi(name)));
    }
    return children;
}

bool hasEnded(pid_t process)
{
    const std::optional<ProcessStatus> status = processStatus(std::to_string(process));
    // A zombie counts as ended: it has exited but has not yet been reaped.
    return !status || status->state == "Z";
}

bool isStopped(pid_t process)
{
    const std::optional<ProcessStatus> status = processStatus(std::to_string(process));
    // A vanished process is not stopped.
    return status && status->state == "T";
}

bool holdsOpen(pid_t process, const fs::path& file)
{
    std::error_code failed;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", failed)) {
        // The descriptor's link target must equal file exactly, so file must be the path the
        // kernel reports. A failed read gives an empty path, which matches nothing.
        if (fs::read_symlink(entry.path(), failed) == file)
            return true;
    }
    return false;
}

bool toolRunsOn(pid_t job, const fs::path& file)
{
    // Looks exactly two levels below job: its children, taken as shells, and their children, taken
    // as tools. It is true when any argument of a tool equals file's text.
    for (const pid_t shell : childProcesses(job)) {
        for (const pid_t tool : childProcesses(shell)) {
            const std::vector<std::string> arguments = commandLine(tool);
            if (std::find(arguments.begin(), arguments.end(), file.string()) != arguments.end())
                return true;
        }
    }
    return false;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked at least once even with a zero timeout, then every 10 ms until it
    // holds or the deadline passes.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        sleepFor(10);
    }
    return true;
}

void sleepFor(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace testing_support
