// The programs as a shell starts them: marrowind's --help and --version without a window, and
// without a display one line instead of an abort; and every program's standard output checked,
// as GNU tools do.

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The environment of a desktop program started on a display that is not there.
std::vector<std::string> withoutDisplay(const fs::path& home)
{
    return {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_RUNTIME_DIR=" + home.string(), "DISPLAY=:97", "PATH=/usr/bin:/bin"};
}

TEST(MarrowindCommandLine, HelpAndVersionNeedNoWindow)
{
    TempDir home;
    for (const std::string option : {"--help", "-h", "--version"}) {
        const ProgramResult result =
            runProgram(MARROWIND_PROGRAM, {option}, {}, {}, {}, withoutDisplay(home.path()));
        EXPECT_EQ(result.exitCode, 0) << option << result.err;
        EXPECT_EQ(result.err, "") << option;
        if (option == "--version")
            EXPECT_EQ(result.out, std::string("marrowind ") + MARROWIND_VERSION + "\n");
        else
            EXPECT_TRUE(result.out.starts_with("usage: marrowind\n")) << result.out;
    }
    EXPECT_FALSE(fs::exists(home / "data" / "Marrowind"));
}

// A display that leads nowhere: one line that says so, and exit status 1, not Qt's abort.
TEST(MarrowindCommandLine, NoDisplayIsOneLine)
{
    TempDir home;
    const ProgramResult result =
        runProgram(MARROWIND_PROGRAM, {}, {}, {}, {}, withoutDisplay(home.path()));
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(result.err.starts_with("marrowind: cannot open a window: ")) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(result.out, "");
}

// What a program writes on standard output must arrive: a full disk or a closed descriptor is
// a write error, told in one line, with a non-zero exit status.
TEST(ProgramsCommandLine, StandardOutputThatCannotTakeItIsAnError)
{
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in" / "a.txt", "a\n");
    struct Program
    {
        std::string path, name;
        std::vector<std::vector<std::string>> runs;
    };
    const Program programs[] = {
        {MARROWIND_COMBINE_PROGRAM,
         "marrowind-combine",
         {{"--help"}, {"--version"}, {(dir / "in").string(), dir.path().string()}}},
        {MARROWIND_XMLDICT_PROGRAM, "marrowind-xmldict", {{"--help"}, {"--version"}}},
        {MARROWIND_PROGRAM, "marrowind", {{"--help"}, {"--version"}}},
    };
    struct Target
    {
        std::string redirection, reason;
    };
    const Target targets[] = {{">/dev/full", "No space left on device"},
                              {">&-", "Bad file descriptor"}};
    for (const Program& program : programs) {
        for (const std::vector<std::string>& arguments : program.runs) {
            for (const Target& target : targets) {
                std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" " + target.redirection,
                                                  program.path};
                shell.insert(shell.end(), arguments.begin(), arguments.end());
                const ProgramResult result = runProgram("/bin/sh", shell, dir.path());
                const std::string shown = program.name + " " + ::testing::PrintToString(arguments) +
                                          " " + target.redirection;
                EXPECT_EQ(result.exitCode, 1) << shown;
                EXPECT_EQ(result.err, program.name + ": write error: " + target.reason + "\n")
                    << shown;
            }
        }
    }
}

} // namespace
