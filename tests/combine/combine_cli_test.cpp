#include "tests/support/test_support.h"

#include <gtest/gtest.h>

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
        std::string errPiece; // contained in standard error
    };
    const Case cases[] = {
        {{in, out}, 0, "2 files checked and combined.\n", ""},
        {{"--name", "Both", "--ext", ".csv", "--skip-header", "--add-filename", in, out},
         0,
         "2 files checked and combined.\n",
         ""},
        {{"--help"}, 0, "", ""},
        {{}, 2, "", "usage: marrowind-combine"},
        {{in}, 2, "", "INPUT_DIR and OUTPUT_DIR are required"},
        {{in, out, out}, 2, "", "too many folders"},
        {{"--ext", ".md", in, out}, 2, "", "--ext must be .txt or .csv"},
        {{"--bogus", in, out}, 2, "", "unknown option --bogus"},
        {{in, out, "--name"}, 2, "", "--name needs a value"},
        {{in, (dir / "missing").string()}, 1, "", "cannot be found"},
        {{"--name", "a/b", in, out}, 1, "", "cannot be used as the name"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = runProgram(MARROWIND_COMBINE_PROGRAM, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (c.arguments == std::vector<std::string>{"--help"})
            EXPECT_NE(result.out.find("usage: marrowind-combine"), std::string::npos);
        else
            EXPECT_EQ(result.out, c.out);
        EXPECT_NE(result.err.find(c.errPiece), std::string::npos) << result.err;
    }
    EXPECT_EQ(readFile(dir / "out" / "OutputFile.txt"), "h\n1\nh\n2\n");
    EXPECT_EQ(readFile(dir / "out" / "Both.csv"), "a.csv,h\na.csv,1\nb.csv,2\n");
}

} // namespace
