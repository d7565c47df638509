#include "platform/output_file.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The program under test: marrowind-combine, or, where every runner must use /bin/sh alone, the
// build of it that knows no ksh93.
std::string combineProgram()
{
    return testsUseShAlone() ? MARROWIND_COMBINE_SH_PROGRAM : MARROWIND_COMBINE_PROGRAM;
}

// Whether the program's shell runner has cat built in (it chooses as a runner here does).
bool programHasCatBuiltIn()
{
    return Shell().catBuiltIn();
}

TEST(CombineCommandLine, ExitCodesAndOutput)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.csv", "h\n1\n");
    writeFile(dir / "in" / "b.csv", "h\n2\n");
    const std::string in = (dir / "in").string();
    const std::string out = (dir / "out").string();

    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;      // exactly
        std::string errPiece; // contained in standard error; empty: nothing may be there
    };
    const Case cases[] = {
        {{in, out}, 0, "2 files checked and combined.\n", ""},
        {{"--name", "Both", "--ext", ".csv", "--skip-header", "--add-filename", in, out},
         0,
         "2 files checked and combined.\n",
         ""},
        // Values joined with "=" too, and options after the folders.
        {{in, out, "--name=Joined", "--ext=.csv"}, 0, "2 files checked and combined.\n", ""},
        // With the shell that runs the commands.
        {{"--version"},
         0,
         std::string("marrowind-combine ") + MARROWIND_VERSION + "\nThe commands run in " +
             Shell().description() +
             (programHasCatBuiltIn() ? "; with --skip-header, --add-filename, --check-headers, "
                                       "--ensure-newline or --strip-bom, in /bin/sh.\n"
                                     : ".\n"),
         ""},
        {{}, 2, "", "INPUT_DIR and OUTPUT_DIR are required"},
        {{in}, 2, "", "INPUT_DIR and OUTPUT_DIR are required"},
        {{in, out, out}, 2, "", "too many folders"},
        // Given twice, the last one counts.
        {{"--name", "First", "--ext", ".csv", "--name", "Twice", "--ext", ".txt", in, out},
         0,
         "2 files checked and combined.\n",
         ""},
        {{"--ext", ".md", in, out}, 2, "", "--ext must be .txt or .csv"},
        {{"--ext=.md", in, out}, 2, "", "--ext must be .txt or .csv"},
        {{"--bogus", in, out}, 2, "", "unknown option --bogus"},
        {{"-x", in, out}, 2, "", "unknown option -x"},
        {{in, out, "--name"}, 2, "", "--name needs a value"},
        {{"--skip-header=yes", in, out}, 2, "", "--skip-header"},
        {{in, (dir / "missing").string()}, 1, "", "cannot find the output folder"},
        {{"--name", "a/b", in, out}, 1, "", "cannot be used as the output file's name"},
        {{"--name", "New", "--check-headers", "--ensure-newline", "--strip-bom", "--replace",
          "--add-filename", "--filename-header", "file", in, out},
         0,
         "2 files checked and combined.\n",
         ""},
        {{"--filename-header", "file", in, out}, 2, "", "--filename-header needs --add-filename"},
        {{"--add-filename", "--filename-header=", in, out},
         2,
         "",
         "--filename-header needs a name"},
        {{in, out, "--filename-header"}, 2, "", "--filename-header needs a value"},
        {{"-0", in, out}, 2, "", "-0 needs --list"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runProgram(combineProgram(), c.arguments);
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << shown << result.err;
        EXPECT_EQ(result.out, c.out) << shown;
        EXPECT_TRUE(standardErrorFits(result, c.errPiece)) << shown;
        // A usage error is one line about the problem and one pointing to --help: never the
        // whole help.
        if (c.exitCode == 2) {
            const size_t lineEnd = result.err.find('\n');
            EXPECT_TRUE(result.err.starts_with("marrowind-combine: ")) << shown << result.err;
            EXPECT_EQ(result.err.substr(lineEnd + 1), "Try '--help'.\n") << shown << result.err;
        }
    }
    for (const std::string help : {"--help", "-h"}) {
        const ProgramResult result = runProgram(combineProgram(), {help});
        EXPECT_EQ(result.exitCode, 0) << help << result.err;
        EXPECT_NE(result.out.find("usage: marrowind-combine"), std::string::npos) << help;
        for (const char* option : {"--check-headers", "--ensure-newline", "--strip-bom",
                                   "--replace", "--filename-header NAME", "--list", "-0"})
            EXPECT_NE(result.out.find(option), std::string::npos) << help << " " << option;
        EXPECT_EQ(result.err, "") << help;
    }
    EXPECT_EQ(readFile(dir / "out" / "OutputFile.txt"), "h\n1\nh\n2\n");
    EXPECT_EQ(readFile(dir / "out" / "Both.csv"), "a.csv,h\na.csv,1\nb.csv,2\n");
    EXPECT_EQ(readFile(dir / "out" / "Joined.csv"), "h\n1\nh\n2\n");
    // Without --skip-header each file keeps its header row, and each is named.
    EXPECT_EQ(readFile(dir / "out" / "New.txt"), "file\th\na.csv\t1\nfile\th\nb.csv\t2\n");
    EXPECT_EQ(readFile(dir / "out" / "Twice.txt"), "h\n1\nh\n2\n");
    for (const char* name : {"First.csv", "First.txt", "Twice.csv"})
        EXPECT_FALSE(fs::exists(dir / "out" / name)) << name;
}

// An unknown option is named exactly as it was given, on a line of its own.
TEST(CombineCommandLine, UnknownOptionLine)
{
    const ProgramResult result = runProgram(combineProgram(), {"--bogus", "in", "out"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "marrowind-combine: unknown option --bogus\nTry '--help'.\n");
}

// Folder and file names reach the job byte for byte, in any encoding or none, given apart or
// joined with "=".
TEST(CombineCommandLine, NamesAreTakenByteForByte)
{
    TempDir dir;
    const std::string latin1Folder = "in-\xE9t\xE9";     // not UTF-8
    const std::string utf8Name = "R\xC3\xA9sum\xC3\xA9"; // "Résumé"
    fs::create_directory(dir / latin1Folder);
    writeFile(dir / latin1Folder / "a.txt", "a\n");
    for (const std::vector<std::string>& nameArguments :
         {std::vector<std::string>{"--name", utf8Name},
          std::vector<std::string>{"--name=\xFF" + utf8Name}}) {
        std::vector<std::string> arguments = nameArguments;
        arguments.insert(arguments.end(), {(dir / latin1Folder).string(), dir.path().string()});
        const ProgramResult result = runProgram(combineProgram(), arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "1 files checked and combined.\n");
    }
    EXPECT_EQ(readFile(dir / (utf8Name + ".txt")), "a\n");
    EXPECT_EQ(readFile(dir / ("\xFF" + utf8Name + ".txt")), "a\n");
}

// The job walks the folder in the order of the user's collation locale (LC_ALL, LC_COLLATE,
// LANG); C and POSIX use the root collation, which still ignores case.
TEST(CombineCommandLine, ListingFollowsTheUsersLocale)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    for (const char* stem : {"Ärger", "Apfel", "Zebra", "b", "file10", "file2"})
        writeFile(dir / "in" / (std::string(stem) + ".txt"), std::string(stem) + " ");
    struct Case
    {
        std::vector<std::string> environment; // all of it: nothing is inherited
        std::string order;
    };
    const Case cases[] = {
        {{"LC_ALL=en_US.UTF-8"}, "Apfel Ärger b file2 file10 Zebra "},
        {{"LC_ALL=sv_SE.UTF-8"}, "Apfel b file2 file10 Zebra Ärger "},
        {{"LANG=sv_SE.UTF-8", "LC_COLLATE=en_US.UTF-8"}, "Apfel Ärger b file2 file10 Zebra "},
        {{"LANG=en_US.UTF-8", "LC_COLLATE=sv_SE.UTF-8"}, "Apfel b file2 file10 Zebra Ärger "},
        {{"LC_ALL=C"}, "Apfel Ärger b file2 file10 Zebra "},
        {{"LC_ALL=POSIX"}, "Apfel Ärger b file2 file10 Zebra "},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "listing.txt");
        const ProgramResult result = runProgram(
            combineProgram(), {"--name", "listing", (dir / "in").string(), dir.path().string()}, {},
            {}, {}, c.environment);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readFile(dir / "listing.txt"), c.order) << c.environment.front();
    }
}

// A file that cannot be read does not stop the job, but a script must be able to tell, under
// every combination of the options (the lines with a pipeline too).
TEST(CombineCommandLine, UnreadableInputCombinesTheRestAndExitsOne)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.csv", "h\n1\n");
    writeFile(dir / "in" / "b.csv", "h\n2\n");
    writeFile(dir / "in" / "c.csv", "h\n3\n");

    std::string program = combineProgram();
    std::vector<std::string> runAs;
    if (geteuid() == 0) {
        // Permissions do not bind the superuser: run as nobody, from a copy of the program and
        // its lam that nobody may start wherever the build lies.
        if (access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "setpriv is needed to run as another user";
        const fs::path bin = dir / "bin";
        const fs::path tools = dir / "libexec" / "marrowind";
        fs::create_directories(bin);
        fs::create_directories(tools);
        fs::copy_file(program, bin / "marrowind-combine");
        fs::copy_file(fs::path(program).parent_path().parent_path() / "libexec" / "marrowind" /
                          "lam",
                      tools / "lam");
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::add);
        fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        fs::permissions(dir / "out", fs::perms::all, fs::perm_options::add);
        runAs = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                 (bin / "marrowind-combine").string()};
        program = "/usr/bin/setpriv";
    }
    fs::permissions(dir / "in" / "b.csv", fs::perms::none);
    struct Case
    {
        std::vector<std::string> options;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "h\n1\nh\n3\n"},
        {{"--skip-header"}, "h\n1\n3\n"},
        {{"--add-filename"}, "a.csv,h\na.csv,1\nc.csv,h\nc.csv,3\n"},
        {{"--skip-header", "--add-filename"}, "a.csv,h\na.csv,1\nc.csv,3\n"},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "out" / "OutputFile.csv");
        std::vector<std::string> arguments = runAs;
        arguments.insert(arguments.end(), {"--ext", ".csv"});
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {(dir / "in").string(), (dir / "out").string()});
        const ProgramResult result = runProgram(program, arguments);
        const std::string shown = ::testing::PrintToString(c.options);
        EXPECT_EQ(result.exitCode, 1) << shown << result.err;
        EXPECT_EQ(result.out, "3 files checked and combined.\n") << shown;
        EXPECT_NE(result.err.find((dir / "in" / "b.csv").string()), std::string::npos)
            << shown << result.err;
        EXPECT_NE(result.err.find("marrowind-combine: 1 file could not be read\n"),
                  std::string::npos)
            << shown << result.err;
        EXPECT_EQ(readFile(dir / "out" / "OutputFile.csv"), c.expected) << shown;
    }
}

// Every problem is one line on standard error, in the usual form "program: what: why", naming
// folders as they were given.
TEST(CombineCommandLine, ProblemsAreOneLineEach)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.txt", "a\n");
    writeFile(dir / "afile", "");
    struct Case
    {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"nowhere", "out"}, "cannot list 'nowhere': No such file or directory"},
        {{"afile", "out"}, "cannot list 'afile': Not a directory"},
        {{"-", "out"}, "cannot list '-': No such file or directory"},
        {{"", "out"}, "cannot list '': No such file or directory"},
        {{"in", "nowhere"}, "cannot find the output folder 'nowhere': No such file or directory"},
        {{"in", "afile/sub"}, "cannot find the output folder 'afile/sub': Not a directory"},
        {{"in", ""}, "cannot find the output folder '': No such file or directory"},
        {{"in", "afile"}, "cannot use 'afile' as the output folder: Not a directory"},
        {{"--name", "a/b", "in", "out"},
         "'a/b.txt' cannot be used as the output file's name: it may not hold '/' or NUL"},
        {{"in", "no\nwhere"},
         "cannot find the output folder 'no?where': No such file or directory"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runProgram(combineProgram(), c.arguments, dir.path());
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err, "marrowind-combine: " + c.err + "\n") << shown;
    }
    EXPECT_FALSE(fs::exists(dir / "out" / "OutputFile.txt"));
}

// A tool that cannot be found is named once; the output is not touched, and the exit status
// is 1. Our own lam is found wherever PATH leads, and cat built into the shell too.
TEST(CombineCommandLine, MissingToolIsNamedOnce)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.csv", "h\n1\n");
    writeFile(dir / "in" / "b.csv", "h\n2\n");
    const bool catBuiltIn = programHasCatBuiltIn();
    struct Case
    {
        std::vector<std::string> options;
        std::string missing; // empty: the job runs
        std::string output;  // what it writes when it runs
    };
    const Case cases[] = {
        {{}, catBuiltIn ? "" : "cat", "h\n1\nh\n2\n"},
        {{"--skip-header"}, "cat", ""}, // its lines run in /bin/sh
        {{"--add-filename"}, "", "a.csv\th\na.csv\t1\nb.csv\th\nb.csv\t2\n"},
        {{"--skip-header", "--add-filename"}, "tail", ""},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "out" / "OutputFile.txt");
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {(dir / "in").string(), (dir / "out").string()});
        const ProgramResult result = runProgram(combineProgram(), arguments, {}, {}, {},
                                                std::vector<std::string>{"PATH=/nonexistent"});
        const std::string shown = ::testing::PrintToString(c.options);
        if (c.missing.empty()) {
            EXPECT_EQ(result.exitCode, 0) << shown << result.err;
            EXPECT_EQ(readFile(dir / "out" / "OutputFile.txt"), c.output) << shown;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err, "marrowind-combine: cannot find the command '" + c.missing +
                                  "'; no files were combined\n")
            << shown;
        EXPECT_FALSE(fs::exists(dir / "out" / "OutputFile.txt")) << shown;
    }
}

// Entries that vanish after the listing (the input folder renamed under the job) are not
// combined: the count says so, a warning says why, and the exit status is 1.
TEST(CombineCommandLine, InputFolderGoneMidJobIsNoSuccess)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        writeFile(dir / "in" / name, std::string("h\n") + name[0] + "\n");
    // (tail, since cat may be built into the shell, where no slow one can stand in for it)
    const SlowTools slow("1");
    const ProgramResult result = runProgram(
        combineProgram(), {"--skip-header", (dir / "in").string(), dir.path().string()}, {}, {},
        [&](pid_t pid) {
            // The second file's tail has started and waits.
            EXPECT_TRUE(waitUntil([&] { return toolRunsOn(pid, dir / "in" / "b.txt"); }, 10000));
            fs::rename(dir / "in", dir / "renamed");
        });
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "2 files checked and combined.\n");
    EXPECT_EQ(readFile(dir / "OutputFile.txt"), "h\na\n");
    EXPECT_NE(result.err.find("marrowind-combine: 1 file could not be read\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("marrowind-combine: 2 files were gone from the input folder by "
                              "their turn and were not combined\n"),
              std::string::npos)
        << result.err;
}

// Nothing in the environment changes what the job's commands do: not an empty PATH with tools
// of the same names in the working folder, nor what bash (the /bin/sh of many systems) takes
// from its environment: exported functions, SHELLOPTS with a PS4 that runs a command, BASH_ENV.
// Run with dash, and with bash bound over /bin/sh in a mount namespace of its own.
TEST(CombineCommandLine, HostileEnvironmentChangesNothing)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "work");
    writeFile(dir / "in" / "a.csv", "h\n1\n");
    writeFile(dir / "in" / "b.csv", "h\n2\n");
    const std::string mark = "touch " + shellQuote((dir / "PWNED").string());
    for (const char* tool : {"cat", "tail", "lam", "echo", "printf", "command"}) {
        writeFile(dir / "work" / tool, "#!/bin/sh\n" + mark + "\n");
        fs::permissions(dir / "work" / tool, fs::perms::owner_all);
    }
    writeFile(dir / "startup.sh", mark + "\n");
    std::vector<std::string> hostile = {"PATH=",
                                        "SHELLOPTS=xtrace",
                                        "PS4=$(" + mark + ")",
                                        "BASH_ENV=" + (dir / "startup.sh").string(),
                                        "ENV=" + (dir / "startup.sh").string(),
                                        "CDPATH=/",
                                        "GLOBIGNORE=*",
                                        "IFS=/",
                                        "SHELL=/bin/rksh",
                                        "FPATH=" + (dir / "work").string()};
    for (const char* function : {"cat", "tail", "lam", "echo", "printf", "command"})
        hostile.push_back(std::string("BASH_FUNC_") + function + "%%=() { " + mark + "; }");

    struct Case
    {
        const char* shell;
        std::vector<std::string> start; // what runs the program with the hostile environment
    };
    const std::string bindBash =
        "/bin/mount --bind /bin/bash /bin/sh && exec /usr/bin/env -i \"$@\"";
    const Case cases[] = {
        {"/bin/sh as installed", {"/usr/bin/env", "-i"}},
        {"bash as /bin/sh", {"/usr/bin/unshare", "-m", "/bin/sh", "-c", bindBash, "sh"}},
    };
    for (const Case& c : cases) {
        if (c.start.front() == "/usr/bin/unshare") {
            std::vector<std::string> check = c.start;
            check.insert(check.end(), {"/bin/sh", "-c", "test -n \"$BASH_VERSION\""});
            if (runProgram(check.front(), {check.begin() + 1, check.end()}).exitCode != 0) {
                std::cout << "skipped: " << c.shell << ": cannot bind bash over /bin/sh here\n";
                continue;
            }
        }
        for (const bool options : {false, true}) {
            std::vector<std::string> arguments(c.start.begin() + 1, c.start.end());
            arguments.insert(arguments.end(), hostile.begin(), hostile.end());
            arguments.push_back(combineProgram());
            if (options)
                arguments.insert(arguments.end(), {"--skip-header", "--add-filename"});
            arguments.insert(arguments.end(), {"--name", "out" + std::to_string(options), "--ext",
                                               ".csv", (dir / "in").string(), dir.path().string()});
            const ProgramResult result = runProgram(c.start.front(), arguments, dir / "work");
            EXPECT_EQ(result.exitCode, 0) << c.shell << options << result.err;
            EXPECT_EQ(result.out, "2 files checked and combined.\n") << c.shell << options;
            EXPECT_EQ(readFile(dir / ("out" + std::to_string(options) + ".csv")),
                      options ? "a.csv,h\na.csv,1\nb.csv,2\n" : "h\n1\nh\n2\n")
                << c.shell << options;
            EXPECT_FALSE(fs::exists(dir / "PWNED")) << c.shell << options;
            fs::remove(dir / "PWNED");
            fs::remove(dir / ("out" + std::to_string(options) + ".csv"));
        }
    }
}

// One writer per output: a job on a file that another job is writing waits for it, saying so;
// with --no-wait it ends at once. Started with its standard descriptors closed, what it says
// never lands in the output (which would otherwise take descriptor 2).
TEST(CombineCommandLine, SecondJobOnTheSameOutputWaitsOrRefuses)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.txt", "a\n");
    const fs::path output = dir / "out" / "OutputFile.txt";
    const std::string in = (dir / "in").string();
    const std::string out = (dir / "out").string();
    std::optional<OutputFile> otherJob(std::in_place, output);
    std::string reason;
    ASSERT_EQ(otherJob->open(reason), OutputFile::Opening::Opened);

    const ProgramResult refused = runProgram(combineProgram(), {"--no-wait", in, out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "marrowind-combine: cannot write '" + output.string() +
                               "': another job is writing to it\n");
    EXPECT_EQ(readFile(output), "");

    struct Case
    {
        const char* label;
        std::string program;
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    const std::string program = combineProgram();
    const Case cases[] = {
        {"waits",
         program,
         {in, out},
         0,
         "marrowind-combine: waiting for another job on '" + output.string() + "'...\n"},
        // Standard output closed too: the count cannot be written, which is an error.
        {"descriptors closed",
         "/bin/sh",
         {"-c", "exec \"$0\" \"$@\" <&- >&- 2>&-", program, in, out},
         1,
         ""},
    };
    for (const Case& c : cases) {
        writeFile(output, "");
        if (!otherJob) {
            otherJob.emplace(output);
            ASSERT_EQ(otherJob->open(reason), OutputFile::Opening::Opened);
        }
        const ProgramResult waited = runProgram(c.program, c.arguments, {}, {}, [&](pid_t pid) {
            // It has the output open, and cannot go on while the lock is held.
            EXPECT_TRUE(waitUntil([&] { return holdsOpen(pid, output); }, 10000)) << c.label;
            otherJob.reset();
        });
        EXPECT_EQ(waited.exitCode, c.exitCode) << c.label << waited.err;
        EXPECT_EQ(waited.err, c.err) << c.label;
        EXPECT_EQ(readFile(output), "a\n") << c.label;
    }
}

// --list prints the files a job would take, in its order, one a line (or NUL-ended with -0),
// and touches nothing: no output is made, replaced or waited for, even while another job holds
// it. A folder that cannot be listed is one line on standard error.
TEST(CombineCommandLine, ListPrintsTheFilesAndTouchesNothing)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in" / "file10.csv", "10\n");
    writeFile(dir / "in" / "file2.csv", "2\n");
    writeFile(dir / "in" / "new\nline.csv", "n\n");
    writeFile(dir / "in" / "picture.png", "png\n");
    writeFile(dir / "in" / "Combined.csv", "old\n"); // the output, in the input folder
    const std::string in = (dir / "in").string();
    std::optional<OutputFile> otherJob(std::in_place, dir / "in" / "Combined.csv");
    std::string reason;
    ASSERT_EQ(otherJob->open(reason), OutputFile::Opening::Opened);
    const std::string files[] = {in + "/file2.csv", in + "/file10.csv", in + "/new\nline.csv"};
    struct Case
    {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"--list", "--name", "Combined", "--ext", ".csv", in, in},
         files[0] + "\n" + files[1] + "\n" + files[2] + "\n"},
        {{"--list", "-0", "--replace", "--name", "Combined", "--ext", ".csv", in, in},
         files[0] + '\0' + files[1] + '\0' + files[2] + '\0'},
        {{"--list", "--null", "--ext", ".csv", in, in},
         in + "/Combined.csv" + '\0' + files[0] + '\0' + files[1] + '\0' + files[2] + '\0'},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runProgram(combineProgram(), c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(readFile(dir / "in" / "Combined.csv"), "old\n");
    EXPECT_FALSE(fs::exists(dir / "in" / "OutputFile.csv"));

    const ProgramResult missing =
        runProgram(combineProgram(), {"--list", "nowhere", dir.path().string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "marrowind-combine: cannot list 'nowhere': No such file or directory\n");
}

// The header check names each file it leaves out, one line each after the count, and the exit
// status is 1; the other files are combined.
TEST(CombineCommandLine, FilesLeftOutAreNamedAndExitOne)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in" / "a.csv", "\xEF\xBB\xBFid,v\r\n1,a\r\n");
    writeFile(dir / "in" / "b.csv", "id,v\n2,b\n");
    writeFile(dir / "in" / "c.csv", "id;v\n3;c\n");
    writeFile(dir / "in" / "d\ne.csv", "ID,V\n4,d\n");
    const ProgramResult result =
        runProgram(combineProgram(), {"--ext", ".csv", "--skip-header", "--check-headers",
                                      "--strip-bom", (dir / "in").string(), dir.path().string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "2 files checked and combined.\n");
    EXPECT_EQ(result.err,
              "marrowind-combine: left out 'c.csv': its first line differs from the first file's\n"
              "marrowind-combine: left out 'd?e.csv': its first line differs from the first "
              "file's\n");
    EXPECT_EQ(readFile(dir / "OutputFile.csv"), "id,v\r\n1,a\r\n2,b\n");
}

// Killed outright during a replacing job, the program leaves the old output whole beside the
// new one, under the name the manual gives, for the user to put back.
TEST(CombineCommandLine, KilledReplacingJobLeavesTheOldOutputBeside)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.txt", "h\na\n");
    writeFile(dir / "in" / "b.txt", "h\nb\n");
    writeFile(dir / "out" / "OutputFile.txt", "old\n");
    const SlowTools slow("1"); // tail, since cat may be built into the shell
    const ProgramResult result = runProgram(
        combineProgram(),
        {"--replace", "--skip-header", (dir / "in").string(), (dir / "out").string()}, {}, {},
        [&](pid_t pid) {
            EXPECT_TRUE(waitUntil([&] { return toolRunsOn(pid, dir / "in" / "b.txt"); }, 10000));
            kill(pid, SIGKILL);
        });
    EXPECT_EQ(result.exitCode, 128 + SIGKILL);
    sleepFor(kOutlastsSlowTools); // the running tool has ended
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "out"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "OutputFile.txt");
    EXPECT_TRUE(names[1].starts_with("OutputFile.txt.marrowind-old-")) << names[1];
    EXPECT_EQ(names[1].size(), std::string("OutputFile.txt.marrowind-old-").size() + 6);
    EXPECT_EQ(readFile(dir / "out" / names[1]), "old\n");
}

// Two jobs on one output, as two terminals would start them: the second waits for the first.
// When the first finishes, the second appends after it, line for line; when the first is
// interrupted, it takes back its own bytes before the second writes, so the second's rows
// are all that is left.
TEST(CombineCommandLine, TwoJobsOnOneOutputNeverMix)
{
    TempDir dir;
    for (const char* job : {"first", "second"}) {
        fs::create_directory(dir / job);
        writeFile(dir / job / "a.txt", std::string("h\n") + job + " a\n");
        writeFile(dir / job / "b.txt", std::string("h\n") + job + " b\n");
    }
    const fs::path output = dir / "OutputFile.txt";
    // The second files' tails are slow (cat may be built into the shell).
    const SlowTools slow("1");
    for (const bool interrupt : {false, true}) {
        fs::remove(output);
        ProgramResult second;
        const ProgramResult first = runProgram(
            combineProgram(), {"--skip-header", (dir / "first").string(), dir.path().string()}, {},
            {}, [&](pid_t firstJob) {
                // The first job writes its second file, holding the output.
                EXPECT_TRUE(waitUntil([&] { return toolRunsOn(firstJob, dir / "first" / "b.txt"); },
                                      10000));
                second = runProgram(
                    combineProgram(),
                    {"--skip-header", (dir / "second").string(), dir.path().string()}, {}, {},
                    [&](pid_t secondJob) {
                        EXPECT_TRUE(waitUntil([&] { return holdsOpen(secondJob, output); }, 10000));
                        if (interrupt)
                            kill(firstJob, SIGINT);
                    });
            });
        EXPECT_EQ(first.exitCode, interrupt ? 130 : 0) << first.err;
        EXPECT_EQ(second.exitCode, 0) << second.err;
        EXPECT_EQ(second.err,
                  "marrowind-combine: waiting for another job on '" + output.string() + "'...\n");
        EXPECT_EQ(readFile(output), interrupt ? "h\nsecond a\nsecond b\n"
                                              : "h\nfirst a\nfirst b\nh\nsecond a\nsecond b\n");
    }
}

// Ctrl+C (or SIGTERM, or the terminal going away) during a job ends the running command at
// once, puts the output back as it was and exits 128 + the signal's number; nothing the job
// started is left to write afterwards. The folder's first entry is not one to combine.
TEST(CombineCommandLine, InterruptCancelsAndRestoresTheOutput)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "0.png", "not text\n");
    writeFile(dir / "in" / "a.txt", "a\n");
    writeFile(dir / "in" / "b.txt", "b\n");
    writeFile(dir / "out" / "Existing.txt", "before\n");
    const SlowTools slow("1"); // tail, since cat may be built into the shell
    struct Case
    {
        const char* label;
        int signal;
        int exitCode;
    };
    const Case cases[] = {
        {"SIGINT", SIGINT, 130},
        {"SIGTERM", SIGTERM, 143},
        {"SIGHUP", SIGHUP, 129},
    };
    for (const Case& c : cases) {
        for (const std::string name : {"Existing", "New"}) {
            const ProgramResult result = runProgram(
                combineProgram(),
                {"--skip-header", "--name", name, (dir / "in").string(), (dir / "out").string()},
                {}, {}, [&](pid_t pid) {
                    // The first file is in, the second one's tail waits.
                    EXPECT_TRUE(
                        waitUntil([&] { return toolRunsOn(pid, dir / "in" / "b.txt"); }, 10000));
                    kill(pid, c.signal);
                });
            EXPECT_EQ(result.exitCode, c.exitCode) << c.label << result.err;
            EXPECT_EQ(result.out, "") << c.label;
            EXPECT_EQ(result.err, "marrowind-combine: cancelled; the output file is as it was\n")
                << c.label;
        }
    }
    sleepFor(kOutlastsSlowTools); // a tail that outlived the job would have written by now
    EXPECT_EQ(readFile(dir / "out" / "Existing.txt"), "before\n");
    EXPECT_FALSE(fs::exists(dir / "out" / "New.txt"));
}

// The job shows which file it is at, on one line of standard error, when standard error is a
// terminal, wherever standard output goes; it does not when standard error goes elsewhere.
TEST(CombineCommandLine, ProgressCounterOnATerminal)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in" / "a.txt", "a\n");
    writeFile(dir / "in" / "b.txt", "b\n");
    const std::string counter = "\rCombining file 1 of 2\rCombining file 2 of 2\r\033[K";
    const std::string command = shellQuote(combineProgram()) + " " +
                                shellQuote((dir / "in").string()) + " " +
                                shellQuote(dir.path().string());
    const std::string elsewhere = shellQuote((dir / "elsewhere").string());
    struct Case
    {
        const char* label;
        std::string redirection; // of the program's standard streams, on the terminal
        bool counter;
    };
    const Case cases[] = {
        {"both on the terminal", "", true},
        {"standard output elsewhere", " >" + elsewhere, true},
        {"standard error elsewhere", " 2>" + elsewhere, false},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "OutputFile.txt");
        // script gives the command a terminal and copies what appears on it.
        const ProgramResult onTerminal =
            runProgram("/usr/bin/script", {"-qec", command + c.redirection, "/dev/null"});
        EXPECT_EQ(onTerminal.exitCode, 0) << c.label << onTerminal.err;
        const std::string shown = onTerminal.out + readFile(dir / "elsewhere");
        EXPECT_EQ(shown.find(counter) != std::string::npos, c.counter) << c.label << shown;
        EXPECT_NE(shown.find("2 files checked and combined."), std::string::npos) << c.label;
        fs::remove(dir / "elsewhere");
    }
    const ProgramResult piped =
        runProgram(combineProgram(), {(dir / "in").string(), dir.path().string()});
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, "2 files checked and combined.\n");
}

#ifdef __linux__ // where the system can kill a child when its parent dies
// Killed outright (SIGKILL, which nothing can catch), the command takes its shell with it at
// once: at most the tool already running finishes its file, and no later file is appended.
TEST(CombineCommandLine, KilledProgramTakesItsShellAlong)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in" / "a.txt", "a\n");
    writeFile(dir / "in" / "b.txt", "h\nb\n");
    writeFile(dir / "in" / "c.txt", "h\nc\n");
    const SlowTools slow("1"); // tail, since cat may be built into the shell
    // Orphans come to this process, so that it can see who outlived the program.
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    std::vector<std::string> survivors;
    const ProgramResult result = runProgram(
        combineProgram(), {"--skip-header", (dir / "in").string(), dir.path().string()}, {}, {},
        [&](pid_t pid) {
            // The second file's tail has started and waits.
            EXPECT_TRUE(waitUntil([&] { return toolRunsOn(pid, dir / "in" / "b.txt"); }, 10000));
            const std::vector<pid_t> shells = childProcesses(pid);
            kill(pid, SIGKILL);
            // The program has ended, and so has its shell, killed as its parent died.
            EXPECT_TRUE(waitUntil(
                [&] {
                    return hasEnded(pid) && std::all_of(shells.begin(), shells.end(), hasEnded);
                },
                5000));
            for (pid_t child : childProcesses()) {
                // A process that has ended (a zombie) shows no command line.
                const std::string line = readFile("/proc/" + std::to_string(child) + "/cmdline");
                if (child != pid && !line.empty())
                    survivors.push_back(line);
            }
        });
    sleepFor(kOutlastsSlowTools); // the running tool ends; a surviving shell would start the next
    for (pid_t child : childProcesses())
        waitpid(child, nullptr, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);

    EXPECT_EQ(result.exitCode, 128 + SIGKILL);
    // Only the slow tail's script is left: no shell waiting to run the next command.
    for (const std::string& survivor : survivors) {
        EXPECT_NE(survivor, std::string("sh\0", 3));
        EXPECT_NE(survivor, std::string("ksh93\0", 6));
    }
    EXPECT_EQ(survivors.size(), 1u);
    EXPECT_EQ(readFile(dir / "OutputFile.txt"), "a\nb\n");
}

// A shell held in the middle of a line (stopped, as a built-in cat that cannot go on would be),
// in a job without options, which runs its lines in ksh93 where it is installed: Ctrl+C still
// ends the job at once and puts the output back; killed outright, the program leaves no shell
// behind.
TEST(CombineCommandLine, ShellHeldInALineEndsWithTheProgram)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.txt", "a\n");
    writeFile(dir / "in" / "b.txt", "b\n");
    const fs::path output = dir / "out" / "OutputFile.txt";
    for (const int signal : {SIGINT, SIGKILL}) {
        writeFile(output, "before\n");
        // The job waits for this one first, past its check of the tools, its shell idle.
        std::optional<OutputFile> otherJob(std::in_place, output);
        std::string reason;
        ASSERT_EQ(otherJob->open(reason), OutputFile::Opening::Opened);
        std::vector<pid_t> shells;
        const ProgramResult result = runProgram(
            combineProgram(), {(dir / "in").string(), (dir / "out").string()}, {}, {},
            [&](pid_t pid) {
                EXPECT_TRUE(waitUntil([&] { return holdsOpen(pid, output); }, 10000));
                shells = childProcesses(pid);
                EXPECT_EQ(shells.size(), 1u);
                for (pid_t shell : shells) {
                    kill(shell, SIGSTOP);
                    EXPECT_TRUE(waitUntil([&] { return isStopped(shell); }, 5000));
                }
                // Let go: the job takes the output and hands its first line to the stopped shell.
                otherJob.reset();
                EXPECT_TRUE(waitUntil(
                    [&] {
                        OutputFile probe(output);
                        return probe.open(reason) == OutputFile::Opening::Busy;
                    },
                    10000));
                kill(pid, signal);
                EXPECT_TRUE(waitUntil(
                    [&] {
                        return hasEnded(pid) && std::all_of(shells.begin(), shells.end(), hasEnded);
                    },
                    5000))
                    << signal;
            });
        EXPECT_EQ(result.exitCode, signal == SIGINT ? 130 : 128 + SIGKILL) << result.err;
        EXPECT_EQ(readFile(output), "before\n") << signal;
        EXPECT_FALSE(shells.empty());
    }
}
#endif

} // namespace
