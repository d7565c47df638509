/*
 * Runs the xmldict converter as a separate program and checks its exit code, standard output and
 * standard error against tables of cases. Each test writes its inputs into a TempDir. It hands
 * them over by path, as standard input through runProgram, or through /bin/sh redirections. The
 * exit codes checked are 0 for a conversion, including one that loses something and only warns, 1
 * for input that cannot be read or parsed, 2 for bad usage and 3 for output that cannot be
 * written.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A compact plist with no DOCTYPE or indentation, holding a string and a nested dict, so that the
// expected outputs below also check the converter's re-indenting.
const std::string kPlist = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>name</key><string>Marrowind</string>"
                           "<key>inner</key><dict><key>n</key><integer>7</integer></dict>"
                           "</dict></plist>";

// What the converter must write for --to xmldict: the top-level entries sit directly under the
// xmldict root with no dict around them, and each level is indented by one tab.
const std::string kAsXmldict = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE xmldict PUBLIC \"-//Orrendel//DTD XMLDICT 1.1//EN\" "
                               "\"http://www.orrendel.example/DTDs/XMLDictionary-1.1.dtd\">\n"
                               "<xmldict version=\"1.1\">\n"
                               "\t<key>name</key>\n"
                               "\t<string>Marrowind</string>\n"
                               "\t<key>inner</key>\n"
                               "\t<dict>\n"
                               "\t\t<key>n</key>\n"
                               "\t\t<integer>7</integer>\n"
                               "\t</dict>\n"
                               "</xmldict>\n";

// What the converter must write for --to plist: the same entries inside a dict under the plist
// root. Converting kPlist or kAsXmldict must both give exactly this text.
const std::string kAsPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                             "<plist version=\"1.0\">\n"
                             "<dict>\n"
                             "\t<key>name</key>\n"
                             "\t<string>Marrowind</string>\n"
                             "\t<key>inner</key>\n"
                             "\t<dict>\n"
                             "\t\t<key>n</key>\n"
                             "\t\t<integer>7</integer>\n"
                             "\t</dict>\n"
                             "</dict>\n"
                             "</plist>\n";

// Each row runs the program once. Rows cover conversions in both directions, from a FILE, from "-"
// or from standard input when no FILE is given, and each kind of failure with its exit code.
TEST(XmldictCommandLine, ConvertsAndReportsFailures)
{
    TempDir dir;
    const std::string plist = (dir / "in.plist").string();
    const std::string xmldict = (dir / "in.xml").string();
    const std::string broken = (dir / "broken.xml").string();
    writeFile(plist, kPlist);
    writeFile(xmldict, kAsXmldict);
    // An xmldict element that is never closed, which must end in exit 1 rather than in partial
    // output.
    writeFile(broken, "<xmldict><key>a</key>");

    struct Case
    {
        std::vector<std::string> arguments;
        std::string input; // standard input; empty for none
        int exitCode;
        std::string out;      // exactly
        std::string errPiece; // contained in standard error; empty: nothing may be there
    };
    // "--to=plist" must behave like "--to plist". Every row with exit 2 names a problem whose
    // whole standard error is checked against the fixed format below.
    const Case cases[] = {
        {{"--to", "xmldict", plist}, "", 0, kAsXmldict, ""},
        {{"--to", "plist", xmldict}, "", 0, kAsPlist, ""},
        {{"--to", "plist", "-"}, kPlist, 0, kAsPlist, ""},
        {{"--to", "xmldict"}, kAsXmldict, 0, kAsXmldict, ""},
        {{"--to", "xmldict", broken}, "", 1, "", "not a property list or xmldict document"},
        {{"--to", "xmldict", (dir / "missing").string()}, "", 1, "", "cannot read"},
        {{"--to", "xmldict"}, "", 1, "", "not a property list or xmldict document"}, // empty input
        {{}, "", 2, "", "--to is required"},
        {{"--to", "json", plist}, "", 2, "", "--to must be plist or xmldict"},
        {{"--to"}, "", 2, "", "--to needs plist or xmldict"},
        {{"--to", "plist", plist, xmldict}, "", 2, "", "only one FILE may be given"},
        {{"--from", "plist"}, "", 2, "", "unknown option --from"},
        {{"--to=plist", xmldict}, "", 0, kAsPlist, ""},
        {{"--version"}, "", 0, std::string("marrowind-xmldict ") + MARROWIND_VERSION + "\n", ""},
    };
    for (const Case& c : cases) {
        std::filesystem::path input;
        // With no input text, runProgram gets an empty path and gives the program /dev/null. The
        // "empty input" row therefore reads zero bytes and must fail with exit 1.
        if (!c.input.empty()) {
            // One file serves every row and is overwritten by the next row that needs it.
            input = dir / "stdin";
            writeFile(input, c.input);
        }
        const ProgramResult result = runProgram(MARROWIND_XMLDICT_PROGRAM, c.arguments, {}, input);
        // The argument vector appears in each failure message, so a failing row can be found.
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << shown << result.err;
        EXPECT_EQ(result.out, c.out) << shown;
        // With an empty errPiece this demands that standard error is empty, not merely that it
        // holds nothing in particular.
        EXPECT_TRUE(standardErrorFits(result, c.errPiece)) << shown;
        // Bad usage: one line about the problem and one pointing to --help, never the help.
        if (c.exitCode == 2) {
            // The program's name, a colon, the problem, then the hint, each ending in a newline.
            EXPECT_EQ(result.err, "marrowind-xmldict: " + c.errPiece + "\nTry '--help'.\n")
                << shown;
        }
    }
    // --help is checked apart from the table because its output is long. Only two pieces of it are
    // sought.
    const ProgramResult help = runProgram(MARROWIND_XMLDICT_PROGRAM, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: marrowind-xmldict"), std::string::npos);
    // The help text must mention exit code 3 with a line break at exactly this place, so
    // rewrapping the help text makes this check fail.
    EXPECT_NE(help.out.find("3 when the\noutput cannot be written"), std::string::npos) << help.out;
}

// What the values cannot carry is converted all the same (exit 0), with one warning line for
// each kind of loss; a document that loses nothing gives none.
TEST(XmldictCommandLine, WarnsAboutWhatTheValuesCannotCarry)
{
    // Wraps the given entries in a minimal top-level dict, so each row lists only the entries that
    // matter.
    const auto plistOf = [](const std::string& entries) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
    };
    struct Case
    {
        const char* what;
        std::string to;
        std::string input;
        std::string warning; // contained in standard error; empty: nothing may be there
    };
    // Borderline values that must not warn: -2147483648 fits in 32 bits, and 0.25 and 1e300 need
    // no rounding. "A2" and "a3" differ in more than letter case. The nil and the colour count as
    // 2 in a single line when written to a plist, but give no warning in xmldict, which carries
    // them.
    const Case cases[] = {
        {"Name and name", "xmldict",
         plistOf("<key>Name</key><string>a</string><key>name</key><string>b</string>"),
         "1 key(s) differing from another only in letter case"},
        {"keys in letter case, nested in an array", "plist",
         plistOf("<key>a</key><array><dict><key>K</key><true/><key>k</key><true/></dict></array>"),
         "1 key(s) differing from another only in letter case"},
        {"2^40", "xmldict", plistOf("<key>i</key><integer>1099511627776</integer>"),
         "1 integer(s) beyond 32 bits or with a fraction, cut"},
        {"a fraction in an integer", "xmldict", plistOf("<key>i</key><integer>2.5</integer>"),
         "1 integer(s) beyond 32 bits or with a fraction, cut"},
        {"1.5e-20", "xmldict", plistOf("<key>r</key><real>1.5e-20</real>"),
         "1 real(s) rounded to 15 decimal places"},
        {"-0.0", "xmldict", plistOf("<key>r</key><real>-0.0</real>"),
         "1 real(s) -0.0 written without their sign"},
        {"nil and a colour to a plist", "plist",
         "<xmldict><key>n</key><null/><key>c</key><color>#FF</color></xmldict>",
         "2 nil, colour or file value(s) written as false"},
        {"nil and a colour to xmldict", "xmldict",
         "<xmldict><key>n</key><null/><key>c</key><color>#FF</color></xmldict>", ""},
        {"nothing lost", "xmldict",
         plistOf("<key>a</key><integer>-2147483648</integer><key>b</key><real>0.25</real>"
                 "<key>c</key><real>1e300</real><key>A2</key><true/><key>a3</key><true/>"),
         ""},
        {"the same key twice in one spelling is no warning", "xmldict",
         plistOf("<key>k</key><true/><key>k</key><false/>"), ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row reuses the same path, and the warning names the input by that path.
        writeFile(dir / "in", c.input);
        const ProgramResult result =
            runProgram(MARROWIND_XMLDICT_PROGRAM, {"--to", c.to, (dir / "in").string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The conversion still produces output despite the losses.
        EXPECT_FALSE(result.out.empty());
        if (c.warning.empty()) {
            EXPECT_EQ(result.err, "");
        } else {
            // The warning line is the program's name, "warning:", the input path and the message.
            EXPECT_NE(result.err.find("marrowind-xmldict: warning: " + (dir / "in").string() +
                                      ": " + c.warning),
                      std::string::npos)
                << result.err;
            // Exactly one line of standard error: each row triggers a single kind of loss, and one
            // kind gives one line however many values it affects.
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
}

TEST(XmldictCommandLine, InputThatCannotBeReadAndOutputThatCannotBeWritten)
{
    TempDir dir;
    const std::string plist = (dir / "in.plist").string();
    writeFile(plist, kPlist);
    // A file whose name holds a space and whose text is a whole xmldict followed by a second root,
    // so it is not well-formed.
    writeFile(dir / "two roots.xml", kAsXmldict + "<xmldict/>");
    // The shell gives the converter the standard streams a case needs.
    struct Case
    {
        const char* what;
        std::string shellLine; // "$0" is the converter, "$1" the plist
        int exitCode;
        std::string errPiece;
    };
    // /dev/full opens but every write to it fails. "> &-" and "<&-" close the stream outright.
    // /dev/zero never ends, so the program must stop at its 64 MiB limit instead of reading
    // forever.
    const Case cases[] = {
        {"output to a full device", "\"$0\" --to xmldict \"$1\" > /dev/full", 3,
         "marrowind-xmldict: cannot write standard output"},
        {"output closed", "\"$0\" --to xmldict \"$1\" >&-", 3,
         "marrowind-xmldict: cannot write standard output"},
        {"input closed", "\"$0\" --to xmldict <&-", 1,
         "marrowind-xmldict: cannot read standard input"},
        {"an endless device as FILE", "\"$0\" --to xmldict /dev/zero", 1,
         "marrowind-xmldict: /dev/zero: larger than 64 MiB, not read"},
        {"endless standard input", "\"$0\" --to xmldict < /dev/zero", 1,
         "marrowind-xmldict: standard input: larger than 64 MiB, not read"},
        {"text that is not well-formed", "\"$0\" --to plist 'two roots.xml'", 1,
         "two roots.xml: not a property list or xmldict document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // sh -c takes the script, then sets $0 and $1 from the next two arguments. The working
        // directory is the temporary folder, so 'two roots.xml' is found by its relative name. The
        // shell's redirections replace the streams runProgram sets up.
        const ProgramResult result = runProgram(
            "/bin/sh", {"-c", c.shellLine, MARROWIND_XMLDICT_PROGRAM, plist}, dir.path());
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.errPiece), std::string::npos) << result.err;
        // No failure may leave a partial document on standard output.
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

} // namespace
