#include "platform/text.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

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
        {{"--version"}, 0, std::string("marrowind-combine ") + MARROWIND_VERSION + "\n", ""},
        {{}, 2, "", "INPUT_DIR and OUTPUT_DIR are required"},
        {{in}, 2, "", "INPUT_DIR and OUTPUT_DIR are required"},
        {{in, out, out}, 2, "", "too many folders"},
        {{"--ext", ".md", in, out}, 2, "", "--ext must be .txt or .csv"},
        {{"--ext=.md", in, out}, 2, "", "--ext must be .txt or .csv"},
        {{"--bogus", in, out}, 2, "", "unknown option --bogus"},
        {{"-x", in, out}, 2, "", "unknown option -x"},
        {{in, out, "--name"}, 2, "", "--name needs a value"},
        {{"--skip-header=yes", in, out}, 2, "", "--skip-header"},
        {{in, (dir / "missing").string()}, 1, "", "cannot be found"},
        {{"--name", "a/b", in, out}, 1, "", "cannot be used as the name"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runProgram(MARROWIND_COMBINE_PROGRAM, c.arguments);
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
        const ProgramResult result = runProgram(MARROWIND_COMBINE_PROGRAM, {help});
        EXPECT_EQ(result.exitCode, 0) << help << result.err;
        EXPECT_NE(result.out.find("usage: marrowind-combine"), std::string::npos) << help;
        EXPECT_EQ(result.err, "") << help;
    }
    EXPECT_EQ(readFile(dir / "out" / "OutputFile.txt"), "h\n1\nh\n2\n");
    EXPECT_EQ(readFile(dir / "out" / "Both.csv"), "a.csv,h\na.csv,1\nb.csv,2\n");
    EXPECT_EQ(readFile(dir / "out" / "Joined.csv"), "h\n1\nh\n2\n");
}

// An unknown option is named exactly as it was given, on a line of its own.
TEST(CombineCommandLine, UnknownOptionLine)
{
    const ProgramResult result = runProgram(MARROWIND_COMBINE_PROGRAM, {"--bogus", "in", "out"});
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
        const ProgramResult result = runProgram(MARROWIND_COMBINE_PROGRAM, arguments);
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
        const ProgramResult result =
            runProgram(MARROWIND_COMBINE_PROGRAM,
                       {"--name", "listing", (dir / "in").string(), dir.path().string()}, {}, {},
                       {}, c.environment);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readFile(dir / "listing.txt"), c.order) << c.environment.front();
    }
}

// A file that cannot be read does not stop the job, but a script must be able to tell.
TEST(CombineCommandLine, UnreadableInputCombinesTheRestAndExitsOne)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.csv", "h\n1\n");
    writeFile(dir / "in" / "b.csv", "h\n2\n");
    writeFile(dir / "in" / "c.csv", "h\n3\n");
    fs::permissions(dir / "in" / "b.csv", fs::perms::none);

    std::string program = MARROWIND_COMBINE_PROGRAM;
    std::vector<std::string> arguments;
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
        fs::permissions(dir / "in" / "b.csv", fs::perms::none);
        arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                     (bin / "marrowind-combine").string()};
        program = "/usr/bin/setpriv";
    }
    arguments.insert(arguments.end(), {"--ext", ".csv", "--skip-header", (dir / "in").string(),
                                       (dir / "out").string()});
    const ProgramResult result = runProgram(program, arguments);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "3 files checked and combined.\n");
    EXPECT_NE(result.err.find((dir / "in" / "b.csv").string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("1 file could not be read"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(dir / "out" / "OutputFile.csv"), "h\n1\n3\n");
}

// Ctrl+C during a job ends the running command at once, puts the output back as it was and
// exits 130; nothing the job started is left to write afterwards.
TEST(CombineCommandLine, InterruptCancelsAndRestoresTheOutput)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    writeFile(dir / "in" / "a.txt", "a\n");
    writeFile(dir / "in" / "b.txt", "b\n");
    writeFile(dir / "out" / "Existing.txt", "before\n");
    const SlowTools slow("1");
    for (const std::string name : {"Existing", "New"}) {
        const ProgramResult result =
            runProgram(MARROWIND_COMBINE_PROGRAM,
                       {"--name", name, (dir / "in").string(), (dir / "out").string()}, {}, {},
                       [&](pid_t pid) {
                           // The first file is in, the second one's cat waits.
                           EXPECT_TRUE(waitUntil(
                               [&] { return toolRunsOn(pid, dir / "in" / "b.txt"); }, 10000));
                           kill(pid, SIGINT);
                       });
        EXPECT_EQ(result.exitCode, 130) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("cancelled"), std::string::npos) << result.err;
    }
    sleepFor(kOutlastsSlowTools); // a cat that outlived the job would have written by now
    EXPECT_EQ(readFile(dir / "out" / "Existing.txt"), "before\n");
    EXPECT_FALSE(fs::exists(dir / "out" / "New.txt"));
}

// On a terminal the job shows which file it is at, on one line of standard error.
TEST(CombineCommandLine, ProgressCounterOnATerminal)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in" / "a.txt", "a\n");
    writeFile(dir / "in" / "b.txt", "b\n");
    const std::string command = shellQuote(MARROWIND_COMBINE_PROGRAM) + " " +
                                shellQuote((dir / "in").string()) + " " +
                                shellQuote(dir.path().string());
    // script gives the command a terminal and copies what appears on it.
    const ProgramResult onTerminal = runProgram("/usr/bin/script", {"-qec", command, "/dev/null"});
    EXPECT_EQ(onTerminal.exitCode, 0) << onTerminal.err;
    EXPECT_NE(onTerminal.out.find("\rCombining file 1 of 2\rCombining file 2 of 2\r\033[K"),
              std::string::npos)
        << onTerminal.out;
    const ProgramResult piped =
        runProgram(MARROWIND_COMBINE_PROGRAM, {(dir / "in").string(), dir.path().string()});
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
    writeFile(dir / "in" / "b.txt", "b\n");
    const SlowTools slow("1");
    // Orphans come to this process, so that it can see who outlived the program.
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    std::vector<std::string> survivors;
    const ProgramResult result = runProgram(
        MARROWIND_COMBINE_PROGRAM, {(dir / "in").string(), dir.path().string()}, {}, {},
        [&](pid_t pid) {
            // The first file's cat has started and waits.
            EXPECT_TRUE(waitUntil([&] { return toolRunsOn(pid, dir / "in" / "a.txt"); }, 10000));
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
    // Only the slow cat's script is left: no shell waiting to run the next command.
    for (const std::string& survivor : survivors)
        EXPECT_NE(survivor, std::string("sh\0", 3));
    EXPECT_EQ(survivors.size(), 1u);
    EXPECT_EQ(readFile(dir / "OutputFile.txt"), "a\n");
}
#endif

} // namespace
