#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const std::string kMark = "\xEF\xBB\xBF";

struct Case
{
    std::vector<std::string> options;
    std::string input;
    std::string expected;
    int exitCode = 0;
    std::string reference = {}; // the first file, for --same-first-line-as
};

// Runs marrowind-append with c's options on c's input (and reference) and checks what it writes.
void expectAppends(const Case& c)
{
    TempDir dir;
    writeFile(dir / "input", c.input);
    writeFile(dir / "reference", c.reference);
    std::vector<std::string> arguments;
    for (const std::string& option : c.options)
        arguments.push_back(option == "REF" ? (dir / "reference").string() : option);
    arguments.push_back((dir / "input").string());
    const ProgramResult result = runProgram(MARROWIND_APPEND_PROGRAM, arguments);
    const std::string shown =
        ::testing::PrintToString(c.options) + " on " + ::testing::PrintToString(c.input);
    EXPECT_EQ(result.exitCode, c.exitCode) << shown << result.err;
    EXPECT_TRUE(result.out == c.expected) << shown << ": " << ::testing::PrintToString(result.out);
    EXPECT_EQ(result.err, "") << shown;
}

TEST(Append, WritesTheFileAsTheOptionsSay)
{
    const std::string longLine(3 << 20, 'x'); // longer than any read block
    const Case cases[] = {
        // Without options: the bytes as they are, CR, NUL and a missing line end included.
        {{}, "a\r\nb", "a\r\nb"},
        {{}, std::string("a\0b\n\xff", 5), std::string("a\0b\n\xff", 5)},
        {{}, "", ""},
        {{"--skip-first-line"}, "h\nb\nc", "b\nc"},
        {{"--skip-first-line"}, "only a header", ""},
        {{"--skip-first-line"}, longLine + "\nrow\n", "row\n"},
        {{"--strip-bom"}, kMark + "id\n", "id\n"},
        {{"--strip-bom"}, kMark, ""},
        {{"--strip-bom"},
         "\xEF\xBB"
         "x\n",
         "\xEF\xBB"
         "x\n"},                                                         // not a whole mark
        {{"--strip-bom"}, "id\n" + kMark + "\n", "id\n" + kMark + "\n"}, // only at the start
        {{"--end-last-line"}, "a\nb", "a\nb\n"},
        {{"--end-last-line"}, "a\n", "a\n"},
        {{"--end-last-line"}, "", ""},
        {{"--end-last-line", "--skip-first-line"}, "h", ""},
        {{"--end-last-line", "--skip-first-line"}, "h\r\nb\r", "b\r\n"},
        // Prefixed as lam -s does it: every line, an empty one too, and the last one ended.
        {{"--prefix", "n,"}, "a\n\nb", "n,a\nn,\nn,b\n"},
        {{"--prefix", "n,", "--strip-bom"}, kMark + "id\r\n1\r\n", "n,id\r\nn,1\r\n"},
        {{"--prefix", "n,", "--first-prefix", "file,"}, "h\n1\n2\n", "file,h\nn,1\nn,2\n"},
        {{"--prefix", "n,", "--first-prefix", "file,", "--skip-first-line"}, "h\n1\n", "n,1\n"},
        {{"--prefix", "-s "}, "x\n", "-s x\n"}, // a prefix that looks like an option
        {{"--prefix", "p:"}, longLine + "\nshort", "p:" + longLine + "\np:short\n"},
    };
    for (const Case& c : cases)
        expectAppends(c);
}

// The header check compares first lines without a mark at their start or a CR at their end, and
// writes nothing of a file whose first line differs (status 3). An empty file passes.
TEST(Append, SameFirstLineAsTheReference)
{
    const std::vector<std::string> check = {"--same-first-line-as", "REF"};
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), check.begin(), check.end());
        return more;
    };
    const std::string longHeader(200000, 'h');
    const Case cases[] = {
        {check, "id,v\n2\n", "id,v\n2\n", 0, "id,v\n1\n"},
        {check, "id,v\r\n2\r\n", "id,v\r\n2\r\n", 0, kMark + "id,v\n1\n"},
        {check, kMark + "id,v\n2", kMark + "id,v\n2", 0, "id,v\r\n"},
        {check, "id,v", "id,v", 0, "id,v\r"}, // no line end on either: the CR still goes
        {check, "id,w\n2\n", "", 3, "id,v\n1\n"},
        {check, "ID,V\n2\n", "", 3, "id,v\n1\n"},
        {check, "id,v,\n2\n", "", 3, "id,v\n1\n"},
        {check, "id,v\r\r\n2\n", "", 3, "id,v\n1\n"}, // one CR only is ignored
        {check, "id,v\n", "", 3, ""},                 // against an empty first file
        {check, "", "", 0, "id,v\n"},                 // nothing to differ
        {check, kMark, "", 3, "id,v\n"},              // a mark alone: an empty first line
        {check, longHeader + "\n1\n", longHeader + "\n1\n", 0, longHeader + "\r\n0\n"},
        {check, longHeader + "x\n1\n", "", 3, longHeader + "\n0\n"},
        {with({"--skip-first-line", "--prefix", "b,"}), kMark + "id\r\n2\r\n", "b,2\r\n", 0,
         "id\n1\n"},
    };
    for (const Case& c : cases)
        expectAppends(c);
}

TEST(Append, BadUsageAndUnreadableFiles)
{
    TempDir dir;
    writeFile(dir / "input", "a\n");
    const std::string file = (dir / "input").string();
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"--prefix"},
        {"--prefix", "p"},
        {"--bogus", file},
        {file, file},
        {"--same-first-line-as", file},
        {"-", "x", file},
    };
    for (const auto& arguments : usages) {
        const ProgramResult result = runProgram(MARROWIND_APPEND_PROGRAM, arguments);
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(arguments);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: marrowind-append"), std::string::npos);
    }
    const std::string missing = (dir / "missing").string();
    struct Failure
    {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Failure failures[] = {
        {{missing}, "marrowind-append: " + missing + ": No such file or directory\n"},
        {{"--", missing}, "marrowind-append: " + missing + ": No such file or directory\n"},
        {{"--same-first-line-as", missing, file},
         "marrowind-append: " + missing + ": No such file or directory\n"},
        {{dir.path().string()}, "marrowind-append: " + dir.path().string() + ": Is a directory\n"},
    };
    for (const Failure& f : failures) {
        const ProgramResult result = runProgram(MARROWIND_APPEND_PROGRAM, f.arguments);
        EXPECT_EQ(result.exitCode, 1) << ::testing::PrintToString(f.arguments);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, f.err);
    }
}

} // namespace
