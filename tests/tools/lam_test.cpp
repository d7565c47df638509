/*
 * Runs the lam program as a separate process and checks that `lam -s TEXT FILE` writes each line
 * of FILE with TEXT before it. Any other usage must fail with status 2, print nothing to standard
 * output and print the usage line. A missing file or a folder must fail with status 1.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(Lam, PrefixesEveryLine)
{
    struct Case
    {
        std::string prefix, input, expected;
    };
    // 3 << 20 is 3,145,728 bytes, so a line split across reads must still get exactly one prefix.
    const std::string longLine(3 << 20, 'x'); // longer than any read block
    const Case cases[] = {
        {"P ", "a\nb\n", "P a\nP b\n"},
        {"P ", "a\nb", "P a\nP b\n"}, // unterminated last line kept, and ended
        {"P ", "", ""},               // empty file: nothing
        {"P ", "\n\n", "P \nP \n"},   // empty lines still get the prefix
        {"", "a\nb", "a\nb\n"},
        {"n\t", "a\r\nb\r\n", "n\ta\r\nn\tb\r\n"}, // CR passes unchanged
        {"n,", std::string("a\0b\n\xff\xfe\n", 7), std::string("n,a\0b\nn,\xff\xfe\n", 11)},
        {"-s ", "x\n", "-s x\n"}, // prefixes that look like options
        {"p:", longLine + "\nshort", "p:" + longLine + "\np:short\n"},
        {"\xc3\xbc\n", "a\n", "\xc3\xbc\na\n"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh directory, so no earlier input is left behind.
        TempDir dir;
        writeFile(dir / "input", c.input);
        const ProgramResult result =
            runProgram(MARROWIND_LAM_PROGRAM, {"-s", c.prefix, (dir / "input").string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // EXPECT_TRUE keeps megabytes of binary output out of the failure message, which gives
        // only the prefix and the input size.
        EXPECT_TRUE(result.out == c.expected)
            << "prefix " << c.prefix << ", input of " << c.input.size() << " bytes";
        EXPECT_EQ(result.err, "");
    }
}

TEST(Lam, OnlyItsOneFormIsOffered)
{
    TempDir dir;
    writeFile(dir / "input", "a\n");
    const std::string file = (dir / "input").string();
    // Each list lacks an argument, has an unknown option, has an extra file or lacks -s.
    const std::vector<std::vector<std::string>> usages = {
        {}, {"-s"}, {"-s", "P"}, {"-x", "P", file}, {"-s", "P", file, file}, {file},
    };
    for (const auto& arguments : usages) {
        const ProgramResult result = runProgram(MARROWIND_LAM_PROGRAM, arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: lam -s TEXT FILE"), std::string::npos);
    }
    const ProgramResult missing =
        runProgram(MARROWIND_LAM_PROGRAM, {"-s", "P", (dir / "missing").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos);
    const ProgramResult folder = runProgram(MARROWIND_LAM_PROGRAM, {"-s", "P", dir.path()});
    EXPECT_EQ(folder.exitCode, 1);
}

} // namespace
