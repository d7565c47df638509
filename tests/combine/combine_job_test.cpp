#include "combine/combine_job.h"

#include "combine/file_types1.h"
#include "platform/io_exception.h"
#include "platform/output_file.h"
#include "platform/shell.h"
#include "platform/termination.h"
#include "platform/text.h"
#include "tests/support/removals_forbidden.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

TEST(CombineCommand, TheSixForms)
{
    const std::string P = "'/in/b.csv'";
    const std::string O = "'/out/OutputFile.csv'";
    const std::string N = "b.csv,";
    struct Case
    {
        bool skip_header, add_filename, firstFile;
        std::string expected;
    };
    const Case cases[] = {
        {false, false, true, "cat '/in/b.csv' >> '/out/OutputFile.csv'"},
        {false, false, false, "cat '/in/b.csv' >> '/out/OutputFile.csv'"},
        {true, false, true, "cat '/in/b.csv' >> '/out/OutputFile.csv'"},
        {true, false, false, "tail -n +2 '/in/b.csv' >> '/out/OutputFile.csv'"},
        {false, true, true, "lam -s 'b.csv,' '/in/b.csv' >> '/out/OutputFile.csv'"},
        {false, true, false, "lam -s 'b.csv,' '/in/b.csv' >> '/out/OutputFile.csv'"},
        {true, true, true, "lam -s 'b.csv,' '/in/b.csv' >> '/out/OutputFile.csv'"},
        {true, true, false, "lam -s 'b.csv,' '/in/b.csv' | tail -n +2 >> '/out/OutputFile.csv'"},
    };
    for (const Case& c : cases) {
        // replaceOutput changes the output, not the lines; a column name needs add_filename.
        for (const bool replace : {false, true}) {
            const CombineOptions options{.skip_header = c.skip_header,
                                         .add_filename = c.add_filename,
                                         .replaceOutput = replace,
                                         .fileColumnName = c.add_filename ? "" : "file"};
            EXPECT_FALSE(usesAppendTool(options));
            EXPECT_EQ(combineCommand({P, O, N, "file,", c.firstFile, "'/in/a.csv'"}, options),
                      c.expected);
        }
    }
    // A quote in the name cannot end the prefix word.
    EXPECT_EQ(combineCommand({P, O, "it's.csv,"}, {.add_filename = true}),
              "lam -s 'it'\\''s.csv,' '/in/b.csv' >> '/out/OutputFile.csv'");
}

// With an option beyond the two, every line runs marrowind-append, with what the option asks.
TEST(CombineCommand, AppendToolLines)
{
    const std::string P = "'/in/b.csv'";
    const std::string O = " >> '/out/O.csv'";
    const CommandParts later{P, "'/out/O.csv'", "b.csv,", "it's,", false, "'/in/a.csv'"};
    CommandParts first = later;
    first.firstFile = true;
    first.referenceShellPath.clear();
    // A later file with no file before it to compare with (the ones before were empty).
    CommandParts unmatched = later;
    unmatched.referenceShellPath.clear();
    EXPECT_EQ(combineCommand(unmatched, {.skip_header = true, .checkHeaders = true}),
              "marrowind-append --skip-first-line " + P + O);
    struct Case
    {
        CombineOptions options;
        bool firstFile;
        std::string expected;
    };
    const Case cases[] = {
        {{.checkHeaders = true}, true, "marrowind-append " + P + O},
        {{.checkHeaders = true},
         false,
         "marrowind-append --same-first-line-as '/in/a.csv' " + P + O},
        {{.skip_header = true, .checkHeaders = true},
         false,
         "marrowind-append --same-first-line-as '/in/a.csv' --skip-first-line " + P + O},
        {{.ensureNewline = true}, false, "marrowind-append --end-last-line " + P + O},
        {{.skip_header = true, .ensureNewline = true},
         false,
         "marrowind-append --skip-first-line --end-last-line " + P + O},
        // Prefixed lines all end with a line end anyway.
        {{.add_filename = true, .ensureNewline = true},
         false,
         "marrowind-append --prefix 'b.csv,' " + P + O},
        {{.stripByteOrderMarks = true}, true, "marrowind-append --strip-bom " + P + O},
        {{.skip_header = true, .add_filename = true, .stripByteOrderMarks = true},
         false,
         "marrowind-append --skip-first-line --strip-bom --prefix 'b.csv,' " + P + O},
        // The column name is one shell word, whatever it holds.
        {{.skip_header = true, .add_filename = true, .fileColumnName = "it's"},
         true,
         "marrowind-append --prefix 'b.csv,' --first-prefix 'it'\\''s,' " + P + O},
        // A later file's header row is dropped: no column name for it.
        {{.skip_header = true, .add_filename = true, .fileColumnName = "it's"},
         false,
         "marrowind-append --skip-first-line --prefix 'b.csv,' " + P + O},
        // Without skip_header each file keeps its header row, and each is named.
        {{.add_filename = true, .fileColumnName = "it's"},
         false,
         "marrowind-append --prefix 'b.csv,' --first-prefix 'it'\\''s,' " + P + O},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(usesAppendTool(c.options));
        EXPECT_EQ(combineCommand(c.firstFile ? first : later, c.options), c.expected);
    }
}

TEST(RowPrefix, SeparatorAndCsvQuoting)
{
    struct Case
    {
        std::string name, extension, expected;
    };
    const Case cases[] = {
        {"a.csv", ".csv", "a.csv,"},
        {"a.txt", ".txt", "a.txt\t"},
        {"a.txt", ".TXT", "a.txt\t"},
        {"a.csv", ".Csv", "a.csv,"},
        {"a.csv", ".dat", "a.csv"}, // no separator for another extension
        {"sales, 2024.csv", ".csv", "\"sales, 2024.csv\","},
        {"say \"hi\".csv", ".csv", "\"say \"\"hi\"\".csv\","},
        {"two\nlines.csv", ".csv", "\"two\nlines.csv\","},
        {"cr\r.csv", ".csv", "\"cr\r.csv\","},
        {"sales, 2024.txt", ".txt", "sales, 2024.txt\t"}, // quoting is for CSV only
        {"it's.csv", ".csv", "it's.csv,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowPrefix(c.name, c.extension), c.expected) << c.name << c.extension;
}

// A failure as a terminal shows it: one line, folders named as the user gave them, and what
// became of the output said after the failure itself.
TEST(CombineFailureText, TerminalLines)
{
    using Kind = CombineFailure::Kind;
    using Note = CombineFailure::Note;
    struct Case
    {
        CombineFailure failure;
        std::string expected;
    };
    const Case cases[] = {
        {{Kind::InputUnlisted, "/home/u/nowhere", "No such file or directory"},
         "cannot list 'nowhere': No such file or directory"},
        {{Kind::OutputUnwritable, "/out/a.txt", "No space left on device", 0, Note::None,
          "/out/a.txt"},
         "cannot write '/out/a.txt': No space left on device"},
        {{Kind::OutputUnwritable, "/out/a.txt", "another file took its place", 0,
          Note::ChangedByAnother, "/out/a.txt"},
         "cannot write '/out/a.txt': another file took its place; the output file was changed by "
         "another program during the job; it was left as it is"},
        {{Kind::Cancelled, {}, {}, 0, Note::ChangedByAnother, "/out/a.txt"},
         "cancelled; the output file was changed by another program during the job; it was left "
         "as it is"},
        {{Kind::Cancelled, {}, {}, 0, Note::EmptyFileLeft, "/out/a\nb.txt"},
         "cancelled; '/out/a?b.txt' could not be removed; an empty file was left"},
        {{Kind::ToolMissing, "lam"}, "cannot find the command 'lam'; no files were combined"},
        {{Kind::ShellDied, {}, {}, 137},
         "the shell running the commands ended unexpectedly "
         "(status 137)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminalMessage(c.failure, "nowhere", "out").toStdString(), c.expected);
}

class CombineJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FileTypes1::Initialize();
        fs::create_directory(in);
        fs::create_directory(out);
    }

    int combine(const std::string& name = "OutputFile", const std::string& extension = ".txt",
                bool skip_header = false, bool add_filename = false,
                CombineMonitor* monitor = nullptr)
    {
        return combineFiles(FolderItem(in), FolderItem(out), name, extension,
                            {.skip_header = skip_header, .add_filename = add_filename}, monitor);
    }
    std::string output(const std::string& name = "OutputFile.txt") const
    {
        return readFile(out / name);
    }

    TempDir dir;
    const fs::path in = dir / "in";
    const fs::path out = dir / "out";
    MsgBoxRecorder messages;
};

TEST_F(CombineJobTest, OptionsAndExtensions)
{
    writeFile(in / "a.csv", "id,v\n1,a\n");
    writeFile(in / "b.csv", "id,v\n2,b\n3,c\n");
    writeFile(in / "c.txt", "id,v\n4,d"); // no line end at the end
    struct Case
    {
        std::string extension;
        bool skip_header, add_filename;
        std::string expected;
    };
    const Case cases[] = {
        {".csv", false, false, "id,v\n1,a\nid,v\n2,b\n3,c\nid,v\n4,d"},
        {".csv", true, false, "id,v\n1,a\n2,b\n3,c\n4,d"},
        {".csv", false, true,
         "a.csv,id,v\na.csv,1,a\nb.csv,id,v\nb.csv,2,b\nb.csv,3,c\nc.txt,id,v\nc.txt,4,d\n"},
        {".csv", true, true, "a.csv,id,v\na.csv,1,a\nb.csv,2,b\nb.csv,3,c\nc.txt,4,d\n"},
        {".txt", false, false, "id,v\n1,a\nid,v\n2,b\n3,c\nid,v\n4,d"},
        {".txt", true, false, "id,v\n1,a\n2,b\n3,c\n4,d"},
        {".txt", false, true,
         "a.csv\tid,v\na.csv\t1,a\nb.csv\tid,v\nb.csv\t2,b\nb.csv\t3,c\nc.txt\tid,v\nc.txt\t4,d\n"},
        {".txt", true, true, "a.csv\tid,v\na.csv\t1,a\nb.csv\t2,b\nb.csv\t3,c\nc.txt\t4,d\n"},
    };
    for (const Case& c : cases) {
        const std::string name =
            "out" + std::to_string(c.skip_header) + std::to_string(c.add_filename);
        EXPECT_EQ(combine(name, c.extension, c.skip_header, c.add_filename), 3);
        EXPECT_EQ(output(name + c.extension), c.expected)
            << c.extension << " skip_header=" << c.skip_header
            << " add_filename=" << c.add_filename;
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(CombineJobTest, LastLineWithoutLineEndRunsIntoTheNextFile)
{
    writeFile(in / "1.txt", "one");
    writeFile(in / "2.txt", "two\n");
    EXPECT_EQ(combine(), 2);
    EXPECT_EQ(output(), "onetwo\n");
}

TEST_F(CombineJobTest, NaturalOrderAndEntriesPassedOver)
{
    writeFile(in / "file10.txt", "10\n");
    writeFile(in / "file2.txt", "2\n");
    writeFile(in / "File1.TXT", "1\n");
    writeFile(in / "image.png", "png\n");
    writeFile(in / "notes.md", "md\n");
    writeFile(in / "noextension", "none\n");
    fs::create_directory(in / "sub");
    writeFile(in / "sub" / "inner.txt", "inner\n");
    fs::create_directory(in / "folder.txt");
    fs::create_symlink(in / "gone.txt", in / "dangling.txt");
    fs::create_symlink(in / "file2.txt", in / "link"); // resolved to file2.txt
    makeFifo(in / "pipe.txt");                         // never read: it would block
    EXPECT_EQ(combine(), 4);
    EXPECT_EQ(output(), "1\n2\n10\n2\n");
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(CombineJobTest, OutputIsNeverFedIntoItself)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "z.txt", "z\n");
    // Output in the input folder, created by the job: appears after the snapshot.
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(in), "OutputFile", ".txt", {}), 2);
    EXPECT_EQ(readFile(in / "OutputFile.txt"), "a\nz\n");
    // Now it exists, and links of both kinds lead to it; a name differing in case is another
    // file on this file system and is combined.
    fs::create_symlink(in / "OutputFile.txt", in / "soft.txt");
    fs::create_hard_link(in / "OutputFile.txt", in / "hard.txt");
    writeFile(in / "OUTPUTFILE.txt", "upper\n");
    EXPECT_EQ(
        combineFiles(FolderItem(in), FolderItem(in), "OutputFile", ".txt", {.add_filename = true}),
        3);
    EXPECT_EQ(readFile(in / "OutputFile.txt"), "a\nz\n"
                                               "a.txt\ta\n"
                                               "OUTPUTFILE.txt\tupper\n"
                                               "z.txt\tz\n");
    // Reached through a link to the input folder, the output is still itself.
    fs::create_directory_symlink(in, dir / "same");
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(dir / "same"), "OutputFile", ".txt", {}), 3);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(CombineJobTest, HostileNamesArriveUnchangedAndRunNothing)
{
    const std::vector<std::string> names = {
        "-n.txt",
        "$(touch PWNED).txt",
        "`touch PWNED`.txt",
        "a;touch PWNED;.txt",
        "it's.txt",
        "'; touch PWNED; '.txt",
        "q\"uote.txt",
        "back\\slash.txt",
        "new\nline.txt",
        "tab\there.txt",
        "$HOME.txt",
        "ünïcødé €.txt",
        "bad\xff\xfe.txt",
        "* ?.txt",
        "~tilde.txt",
        "a|b>c<d&e.txt",
    };
    for (const std::string& name : names)
        writeFile(in / name, "row\n");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path()); // a "touch PWNED" that ran would land here
    const int plain = combine("plain", ".txt", false, false);
    const int named = combine("named", ".txt", false, true);
    fs::current_path(previous);

    EXPECT_EQ(plain, int(names.size()));
    EXPECT_EQ(named, int(names.size()));
    EXPECT_FALSE(fs::exists(dir / "PWNED"));
    EXPECT_FALSE(fs::exists(in / "PWNED"));
    std::string expectedPlain, expectedNamed;
    const int count = FolderItem(in).Count();
    for (int i = 1; i <= count; ++i) {
        expectedPlain += "row\n";
        expectedNamed += FolderItem(in).Item(i).Name() + "\trow\n";
    }
    EXPECT_EQ(output("plain.txt"), expectedPlain);
    EXPECT_EQ(output("named.txt"), expectedNamed);
    for (const std::string& name : names)
        EXPECT_NE(expectedNamed.find(name + "\trow\n"), std::string::npos) << name;
}

TEST_F(CombineJobTest, CsvNamesAreQuotedFields)
{
    writeFile(in / "sales, 2024.csv", "1,2\n");
    writeFile(in / "say \"hi\".csv", "3,4\n");
    writeFile(in / "two\nlines.csv", "5,6\n");
    writeFile(in / "with\rreturn.csv", "7,8\n");
    EXPECT_EQ(combine("OutputFile", ".csv", false, true), 4);
    EXPECT_EQ(output("OutputFile.csv"), "\"sales, 2024.csv\",1,2\n"
                                        "\"say \"\"hi\"\".csv\",3,4\n"
                                        "\"two\nlines.csv\",5,6\n"
                                        "\"with\rreturn.csv\",7,8\n");
}

// The first file, whose header row is kept, is the first file combined: not the folder's
// first entry, nor the output file when that comes first.
TEST_F(CombineJobTest, FirstFileIsTheFirstOneCombined)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> others; // entries sorting before 1.csv
        bool outputInInput;
    };
    const Case cases[] = {
        {"a picture first", {"0.png"}, false},
        {"a folder first", {"0.d/"}, false},
        {"the output first", {}, true},
    };
    for (const Case& c : cases) {
        TempDir folder;
        for (const std::string& other : c.others) {
            if (other.ends_with('/'))
                fs::create_directory(folder / other);
            else
                writeFile(folder / other, "other\n");
        }
        writeFile(folder / "1.csv", "h\n1\n");
        writeFile(folder / "2.csv", "h\n2\n");
        const fs::path target = c.outputInInput ? folder.path() : out;
        if (c.outputInInput)
            writeFile(folder / "0.csv", "h\n0\n"); // the output, already there
        EXPECT_EQ(combineFiles(FolderItem(folder.path()), FolderItem(target), "0", ".csv",
                               {.skip_header = true}),
                  2)
            << c.label;
        EXPECT_EQ(readFile(target / "0.csv"), c.outputInInput ? "h\n0\nh\n1\n2\n" : "h\n1\n2\n")
            << c.label;
        fs::remove(out / "0.csv");
    }
}

TEST_F(CombineJobTest, SmallCases)
{
    // No plain-text file: no command, no output file.
    writeFile(in / "image.png", "x");
    EXPECT_EQ(combine(), 0);
    EXPECT_FALSE(fs::exists(out / "OutputFile.txt"));

    // One file with skip_header is copied whole; a second run appends again.
    writeFile(in / "only.csv", "h\n1\n");
    EXPECT_EQ(combine("OutputFile", ".csv", true, false), 1);
    EXPECT_EQ(combine("OutputFile", ".csv", true, false), 1);
    EXPECT_EQ(output("OutputFile.csv"), "h\n1\nh\n1\n");

    // An empty name gives a file named by the extension alone.
    EXPECT_EQ(combine("", ".txt"), 1);
    EXPECT_EQ(output(".txt"), "h\n1\n");

    // Empty files add nothing, with or without names.
    writeFile(in / "empty.txt", "");
    EXPECT_EQ(combine("e", ".txt", false, true), 2);
    EXPECT_EQ(output("e.txt"), "only.csv\th\nonly.csv\t1\n");
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(CombineJobTest, OutputThatCannotBeAddressedOrWrittenStopsBeforeAnyCommand)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(dir / "file", "");
    fs::create_directory(out / "Taken.txt");
    struct Case
    {
        fs::path outputFolder;
        std::string name;
        std::string message; // a piece of the message shown
    };
    const Case cases[] = {
        {out, "sub/name", "\u201Csub/name.txt\u201D cannot be used as the name"},
        {out, std::string("nul\0name", 8),
         "\u201Cnul\u2400name.txt\u201D cannot be used as the name of the output file. Please "
         "choose a name without \u201C/\u201D or NUL characters."},
        {dir / "missing", "OutputFile", "cannot be found"},
        {dir / "file", "OutputFile", "is not a folder"},
        {out, "Taken", "cannot be written: Is a directory"},
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(c.outputFolder), c.name, ".txt", {}), -1);
        ASSERT_EQ(messages.messages.size(), 1) << c.name;
        EXPECT_TRUE(messages.messages[0].contains(QString::fromUtf8(c.message)))
            << messages.messages[0].toStdString();
    }
    EXPECT_FALSE(fs::exists(out / "sub"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    messages.messages.clear();
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(), "OutputFile", ".txt", {}), -1);
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(CombineJobTest, UnwritableOutputFolderIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    writeFile(in / "a.txt", "a\n");
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(combine(), -1);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].contains("cannot be written: Permission denied"));
}

TEST_F(CombineJobTest, ShellThatCannotStartCombinesNothing)
{
    writeFile(in / "a.txt", "a\n");
    const SystemCallsOverride failing([](SystemCalls& calls) {
        calls.spawn = [](const char*, char* const[], char* const[], int, int) -> pid_t {
            errno = EAGAIN;
            return -1;
        };
    });
    EXPECT_EQ(combine(), -1);
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("File Access Error. No files were combined: cannot "
                                         "start /bin/sh: ") +
                          QString::fromUtf8(std::strerror(EAGAIN)) + "."});
    EXPECT_FALSE(fs::exists(out / "OutputFile.txt"));
}

TEST_F(CombineJobTest, InputFolderFailureIsAFileAccessError)
{
    EXPECT_EQ(combineFiles(FolderItem(dir / "gone"), FolderItem(out), "OutputFile", ".txt", {}),
              -1);
    EXPECT_EQ(messages.messages,
              QStringList{"File Access Error. Contact us. the errors are output: 0"});
    EXPECT_FALSE(fs::exists(out / "OutputFile.txt"));
}

// Watches a job: what it reported, and a hook run as each file starts.
class TestMonitor : public CombineMonitor
{
public:
    std::function<void(int number)> onFile;
    std::function<void()> onCancelAsked; // each time the job asks whether to stop
    bool cancel = false;
    bool wait = true;
    std::vector<std::string> started; // "number/total name"
    std::vector<std::string> failed;
    std::vector<std::string> vanished;
    std::vector<std::string> leftOut;
    std::vector<std::string> waitedFor;
    int ended = 0;

    void fileStarting(int number, int total, const std::string& name) override
    {
        started.push_back(std::to_string(number) + "/" + std::to_string(total) + " " + name);
        if (onFile)
            onFile(number);
    }
    void fileFailed(const std::string& name, int) override { failed.push_back(name); }
    void fileVanished(const std::string& name) override { vanished.push_back(name); }
    void fileLeftOut(const std::string& name) override { leftOut.push_back(name); }
    bool waitForOutput(const std::string& path) override
    {
        waitedFor.push_back(path);
        return wait;
    }
    bool cancelRequested() override
    {
        if (onCancelAsked)
            onCancelAsked();
        return cancel;
    }
    void jobEnding() override { ++ended; }
};

// The files of the oracle table: a mark before the first header and its CRLF lines, a file
// without a last line end, an empty file, headers that differ only by a CR or not at all, a
// header of another table, a later file with a mark, a header row alone without a line end,
// and an empty line. The second set starts with a file of one line without a line end and has
// a file that is only a mark and a header that differs in letter case. The third starts with
// an empty file, which has no header row to compare the others with.
const std::vector<std::pair<std::string, std::string>> kCsvFiles = {
    {"1.csv", "\xEF\xBB\xBFid,v\r\n1,a\r\n"},
    {"2.csv", "id,v\n2,b"},
    {"3.csv", ""},
    {"4.csv", "id,v\r\n4,d\n"},
    {"5.csv", "id,w\n5,e\n"},
    {"6.csv", "\xEF\xBB\xBFid,v\n6,f\n"},
    {"7.csv", "id,v"},
    {"8.csv", "id,v\n\n8,h\r\n"},
};
const std::vector<std::pair<std::string, std::string>> kTxtFiles = {
    {"a.txt", "h"},
    {"b.txt", "h\r\nb1\r\n"},
    {"c.txt", "\xEF\xBB\xBF"},
    {"d.txt", "H\nd1"},
};
const std::vector<std::pair<std::string, std::string>> kEmptyFirstFiles = {
    {"0.csv", ""},
    {"1.csv", "id,v\n1,a\n"},
    {"2.csv", "id;v\n2;b\n"},
    {"3.csv", "id,v\r\n3,c"},
};

// One of the choices beyond the window's two check boxes, as the job takes it and as the oracle
// (combine_oracle.sh) is told it.
struct NewOption
{
    const char* label;
    CombineOptions options;
    std::vector<std::string> oracleFlags;
};

void PrintTo(const NewOption& option, std::ostream* os)
{
    *os << option.label;
}

// A column name that is a CSV field only when quoted, and that no shell may take as a command.
const std::string kColumnName = "$(touch PWNED) \"file\", 'name'";

const std::vector<NewOption> kNewOptions = {
    {"no new option", {}, {}},
    {"checkHeaders", {.checkHeaders = true}, {"-c"}},
    {"ensureNewline", {.ensureNewline = true}, {"-n"}},
    {"stripByteOrderMarks", {.stripByteOrderMarks = true}, {"-b"}},
    {"fileColumnName", {.fileColumnName = kColumnName}, {"-H", kColumnName}},
    {"replaceOutput", {.replaceOutput = true}, {}},
    {"all of them",
     {.checkHeaders = true,
      .ensureNewline = true,
      .stripByteOrderMarks = true,
      .replaceOutput = true,
      .fileColumnName = kColumnName},
     {"-c", "-n", "-b", "-H", kColumnName}},
};

// A test for each new option, on every combination of the two original options with it, on
// both sets of files: the job's output byte for byte against what the shell's own tools make
// of the same files (after what the output held before, unless it is replaced), its count,
// and the files left out.
class OracleTest : public CombineJobTest, public ::testing::WithParamInterface<NewOption>
{
};

TEST_P(OracleTest, OutputIsTheShellOracles)
{
    const NewOption& option = GetParam();
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path()); // a "touch PWNED" that ran would land here
    for (const auto& [files, extension] :
         {std::pair{kCsvFiles, std::string(".csv")}, std::pair{kTxtFiles, std::string(".txt")},
          std::pair{kEmptyFirstFiles, std::string(".csv")}}) {
        fs::remove_all(in);
        fs::create_directory(in);
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : files) {
            writeFile(in / name, bytes);
            paths.push_back((in / name).string());
        }
        for (const bool skip_header : {false, true}) {
            for (const bool add_filename : {false, true}) {
                SCOPED_TRACE(extension + ", skip_header=" + std::to_string(skip_header) +
                             ", add_filename=" + std::to_string(add_filename));
                CombineOptions options = option.options;
                options.skip_header = skip_header;
                options.add_filename = add_filename;
                std::vector<std::string> arguments = {MARROWIND_COMBINE_ORACLE};
                if (skip_header)
                    arguments.push_back("-s");
                if (add_filename)
                    arguments.insert(arguments.end(), {"-a", extension == ".csv" ? "," : "\t"});
                arguments.insert(arguments.end(), option.oracleFlags.begin(),
                                 option.oracleFlags.end());
                arguments.insert(arguments.end(), paths.begin(), paths.end());
                const ProgramResult oracle = runProgram("/bin/sh", arguments);
                ASSERT_EQ(oracle.exitCode, 0) << oracle.err;
                std::vector<std::string> leftOut;
                std::istringstream names(oracle.err);
                for (std::string name; std::getline(names, name);)
                    leftOut.push_back(name);

                writeFile(out / ("OutputFile" + extension), "before\n");
                TestMonitor monitor;
                EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(out), "OutputFile", extension,
                                       options, &monitor),
                          int(files.size() - leftOut.size()));
                const std::string before = options.replaceOutput ? "" : "before\n";
                EXPECT_EQ(output("OutputFile" + extension), before + oracle.out);
                EXPECT_EQ(monitor.leftOut, leftOut);
                EXPECT_TRUE(monitor.failed.empty());
            }
        }
    }
    fs::current_path(previous);
    EXPECT_FALSE(fs::exists(dir / "PWNED"));
    EXPECT_FALSE(fs::exists(in / "PWNED"));
    // Nothing of a replaced output is left beside it.
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"OutputFile.csv", "OutputFile.txt"}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

std::string optionName(const ::testing::TestParamInfo<NewOption>& info)
{
    std::string name = info.param.label;
    std::erase(name, ' ');
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachNewOption, OracleTest, ::testing::ValuesIn(kNewOptions), optionName);

TEST_F(CombineJobTest, MonitorSeesEveryFileOnce)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.png", "b\n");
    writeFile(in / "c.txt", "c\n");
    TestMonitor monitor;
    EXPECT_EQ(combine("OutputFile", ".txt", false, false, &monitor), 2);
    EXPECT_EQ(monitor.started, (std::vector<std::string>{"1/2 a.txt", "2/2 c.txt"}));
    EXPECT_TRUE(monitor.failed.empty());
    EXPECT_EQ(monitor.ended, 1);
}

// Every form of command line reports the failure of any tool in it: a later file that cannot be
// read is told of, under all four combinations of the options, and the others are combined.
TEST_F(CombineJobTest, UnreadableLaterFileIsToldOfUnderEveryOption)
{
    struct Case
    {
        bool skip_header, add_filename;
        std::string expected;
    };
    const Case cases[] = {
        {false, false, "h\n1\nh\n3\n"},
        {true, false, "h\n1\n3\n"},
        {false, true, "a.csv,h\na.csv,1\nc.csv,h\nc.csv,3\n"},
        {true, true, "a.csv,h\na.csv,1\nc.csv,3\n"},
    };
    for (const Case& c : cases) {
        writeFile(in / "a.csv", "h\n1\n");
        writeFile(in / "b.csv", "h\n2\n");
        writeFile(in / "c.csv", "h\n3\n");
        fs::remove(out / "OutputFile.csv");
        TestMonitor monitor;
        monitor.onFile = [&](int number) {
            if (number == 2)
                fs::remove(in / "b.csv"); // listed and checked, gone when its tool opens it
        };
        EXPECT_EQ(combine("OutputFile", ".csv", c.skip_header, c.add_filename, &monitor), 3);
        EXPECT_EQ(monitor.failed, std::vector<std::string>{"b.csv"})
            << "skip_header=" << c.skip_header << " add_filename=" << c.add_filename;
        EXPECT_EQ(output("OutputFile.csv"), c.expected)
            << "skip_header=" << c.skip_header << " add_filename=" << c.add_filename;
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The header check compares with the first file that was read: a first file gone by its turn
// is told of as unread, and does not make every later file differ.
TEST_F(CombineJobTest, HeaderCheckComparesWithTheFirstFileRead)
{
    writeFile(in / "a.csv", "id,v\n1\n");
    writeFile(in / "b.csv", "id,v\n2\n");
    writeFile(in / "c.csv", "id,v\r\n3\r\n");
    writeFile(in / "d.csv", "id;v\n4\n");
    TestMonitor monitor;
    monitor.onFile = [&](int number) {
        if (number == 1)
            fs::remove(in / "a.csv");
    };
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(out), "OutputFile", ".csv",
                           {.skip_header = true, .checkHeaders = true}, &monitor),
              3);
    EXPECT_EQ(monitor.failed, std::vector<std::string>{"a.csv"});
    EXPECT_EQ(monitor.leftOut, std::vector<std::string>{"d.csv"});
    // b.csv is not the first file: its header row goes, as skip_header says.
    EXPECT_EQ(output("OutputFile.csv"), "2\n3\r\n");
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Files of the listing that are gone by their turn (the input folder renamed or removed under
// the job) are not combined, not counted, and told of.
TEST_F(CombineJobTest, FilesGoneFromTheListingAreToldOf)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    writeFile(in / "c.png", "c\n");
    writeFile(in / "d.txt", "d\n");
    TestMonitor monitor;
    monitor.onFile = [&](int number) {
        if (number == 1)
            fs::rename(in, dir / "renamed");
    };
    EXPECT_EQ(combine("OutputFile", ".txt", false, false, &monitor), 1);
    // The first file's tool found it gone too: it counts, as a file that could not be read.
    EXPECT_EQ(monitor.failed, std::vector<std::string>{"a.txt"});
    EXPECT_EQ(monitor.vanished, (std::vector<std::string>{"b.txt", "d.txt"}));
    EXPECT_EQ(monitor.started, std::vector<std::string>{"1/3 a.txt"});
}

// A tool that cannot be found is named once, before the output is touched; one that goes
// during the job ends it there, and what the job wrote is taken back. cat built into the shell
// is there whatever PATH holds.
TEST_F(CombineJobTest, MissingToolEndsTheJobBeforeTheOutputIsTouched)
{
    writeFile(in / "a.txt", "h\na\n");
    writeFile(in / "b.txt", "h\nb\n");
    writeFile(out / "OutputFile.txt", "before\n");
    const auto missing = [](const char* tool) {
        return QStringList{
            QString::fromUtf8("The command \u201C%1\u201D cannot be found, so no files were "
                              "combined.")
                .arg(QLatin1String(tool))};
    };
    const bool catBuiltIn = Shell().catBuiltIn();
    TempDir tools;
    EnvironmentOverride path("PATH");
    path.set(tools.path().string());

    // Neither cat nor tail anywhere on PATH. A job that skips header rows runs its lines in
    // /bin/sh, whose cat is the one on PATH.
    EXPECT_EQ(combine("OutputFile", ".txt", true, false), -1);
    EXPECT_EQ(messages.messages, missing("cat"));
    EXPECT_EQ(output(), "before\n");
    messages.messages.clear();
    EXPECT_EQ(combine("Plain", ".txt"), catBuiltIn ? 2 : -1);
    EXPECT_EQ(messages.messages, catBuiltIn ? QStringList() : missing("cat"));

    // lam comes from the program's own folder: found whatever PATH holds.
    messages.messages.clear();
    EXPECT_EQ(combine("Named", ".txt", false, true), 2);
    EXPECT_TRUE(messages.messages.isEmpty());

    // tail is there when the job starts, and gone after its first file.
    messages.messages.clear();
    fs::create_symlink(fs::exists("/usr/bin/tail") ? "/usr/bin/tail" : "/bin/tail", tools / "tail");
    TestMonitor monitor;
    monitor.onFile = [&](int number) {
        if (number == 2)
            fs::remove(tools / "tail");
    };
    EXPECT_EQ(combine("OutputFile", ".txt", true, true, &monitor), -1);
    EXPECT_EQ(messages.messages, missing("tail"));
    EXPECT_EQ(output(), "before\n");
    EXPECT_TRUE(monitor.failed.empty());
}

// Cancel, by the user or by a termination signal, ends the running command at once and puts
// the output back byte for byte: removed when the job created it, cut back when it existed.
// Through a link to a file not yet made, the file the job made goes and the link stays. The
// folder's first entry is not one to combine, so the output is first opened at the second.
TEST_F(CombineJobTest, CancelPutsTheOutputBackAsItWas)
{
    writeFile(in / "0.png", "not text\n");
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    writeFile(in / "c.txt", "c\n");
    catchTerminationSignals();
    // How a command is kept running when the cancel comes: not at all (the cancel comes
    // between commands), by slow tools, or by a shell stopped (SIGSTOP) before it could run the
    // line, as a shell whose built-in cat was stopped would be.
    enum class Held { No, SlowTools, ShellStopped };
    // What the output's path held before the job.
    enum class Before { Nothing, File, LinkToNothing };
    struct Case
    {
        const char* label;
        Before before;
        Held held;
        bool signal; // SIGTERM instead of the monitor's cancel
    };
    const Case cases[] = {
        {"created, between commands", Before::Nothing, Held::No, false},
        {"appended, between commands", Before::File, Held::No, false},
        {"created through a link, between commands", Before::LinkToNothing, Held::No, false},
        {"created, during a command", Before::Nothing, Held::SlowTools, false},
        {"appended, during a command", Before::File, Held::SlowTools, false},
        {"appended, SIGTERM during a command", Before::File, Held::SlowTools, true},
        {"created, shell stopped", Before::Nothing, Held::ShellStopped, false},
        {"appended, SIGTERM with the shell stopped", Before::File, Held::ShellStopped, true},
    };
    const fs::path output = out / "OutputFile.txt";
    const fs::path target = dir / "target.txt";
    for (const Case& c : cases) {
        fs::remove(output);
        if (c.before == Before::File)
            writeFile(output, "earlier\nno line end");
        if (c.before == Before::LinkToNothing)
            fs::create_symlink(target, output);
        std::optional<SlowTools> slow;
        if (c.held == Held::SlowTools)
            slow.emplace("30");
        TestMonitor monitor;
        // With slow tools, during the first file's command; else as the second file starts:
        // during its command with the shell stopped, else after the first file.
        const int cancelAt = c.held == Held::SlowTools ? 1 : 2;
        monitor.onFile = [&](int number) {
            if (number != cancelAt)
                return;
            if (c.held == Held::ShellStopped) {
                for (pid_t shell : childProcesses()) {
                    kill(shell, SIGSTOP);
                    EXPECT_TRUE(waitUntil([&] { return isStopped(shell); }, 5000)) << c.label;
                }
            }
            if (c.signal)
                kill(getpid(), SIGTERM);
            else
                monitor.cancel = true;
        };
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(combine("OutputFile", ".txt", false, false, &monitor), kCombineCancelled)
            << c.label;
        forgetTerminationSignal();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20))
            << c.label << ": the running command was not ended";
        EXPECT_EQ(monitor.started.size(), size_t(cancelAt)) << c.label;
        switch (c.before) {
        case Before::Nothing:
            EXPECT_FALSE(fs::exists(output)) << c.label;
            break;
        case Before::File:
            EXPECT_EQ(readFile(output), "earlier\nno line end") << c.label;
            break;
        case Before::LinkToNothing:
            EXPECT_TRUE(fs::is_symlink(output)) << c.label;
            EXPECT_FALSE(fs::exists(target)) << c.label;
            break;
        }
        EXPECT_EQ(monitor.ended, 1) << c.label;
        EXPECT_TRUE(childProcesses().empty()) << c.label;
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// What a folder holds, by name, sorted.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A replacing job starts from an empty output that takes the old one's place and permissions,
// through a link too (the link stays); once the job has gone well nothing of the old file is
// left. With no file to combine, nothing is touched.
TEST_F(CombineJobTest, ReplaceStartsFromAnEmptyOutput)
{
    const CombineOptions replace{.replaceOutput = true};
    writeFile(in / "a.txt", "a\n");
    const fs::path output = out / "OutputFile.txt";
    writeFile(output, "old\n");
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(output, mode);
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(out), "OutputFile", ".txt", replace), 1);
    EXPECT_EQ(readFile(output), "a\n");
    EXPECT_EQ(fs::status(output).permissions(), mode);
    EXPECT_EQ(namesIn(out), std::vector<std::string>{"OutputFile.txt"});

    const fs::path target = dir / "target.txt";
    fs::rename(output, target);
    fs::create_symlink(target, output);
    writeFile(in / "b.txt", "b\n");
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(out), "OutputFile", ".txt", replace), 2);
    EXPECT_TRUE(fs::is_symlink(output));
    EXPECT_EQ(readFile(target), "a\nb\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"in", "out", "target.txt"}));

    fs::remove(in / "a.txt");
    fs::remove(in / "b.txt");
    writeFile(in / "picture.png", "png");
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(out), "OutputFile", ".txt", replace), 0);
    EXPECT_EQ(readFile(target), "a\nb\n");
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Cancel and the failures that end a job put the replaced file back exactly: the very file,
// with its bytes and permissions, under its name, and nothing beside it.
TEST_F(CombineJobTest, ReplacedFileComesBackOnCancelAndFailure)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    writeFile(in / "c.txt", "c\n");
    const fs::path output = out / "OutputFile.txt";
    catchTerminationSignals();
    TempDir tools;
    struct Case
    {
        const char* label;
        bool slow;                             // a command is still running when act comes
        std::function<void(TestMonitor&)> act; // at the second file, or during the first
        int result;
        std::string message; // a piece of it; empty: no message
    };
    const Case cases[] = {
        {"cancelled between commands", false, [](TestMonitor& m) { m.cancel = true; },
         kCombineCancelled, ""},
        {"cancelled during a command", true, [](TestMonitor& m) { m.cancel = true; },
         kCombineCancelled, ""},
        {"terminated", true, [](TestMonitor&) { kill(getpid(), SIGTERM); }, kCombineCancelled, ""},
        // tail, which a job that skips header rows runs from PATH (cat may be built in)
        {"tool gone", false, [&](TestMonitor&) { fs::remove(tools / "tail"); }, -1,
         "cannot be found"},
        {"new output removed", false, [&](TestMonitor&) { fs::remove(output); }, -1,
         "it, or its folder, is gone"},
        // Killed while the first file's command runs: at its start the shell would only be
        // replaced, as between commands.
        {"shell killed", true,
         [](TestMonitor& m) {
             m.onCancelAsked = [killed = false]() mutable {
                 if (killed)
                     return;
                 killed = true;
                 for (pid_t child : childProcesses())
                     kill(child, SIGKILL);
             };
         },
         -1, "File Access Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(output, "old\nno line end");
        fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write);
        struct stat before;
        ASSERT_EQ(stat(output.c_str(), &before), 0);
        messages.messages.clear();
        std::optional<SlowTools> slow;
        if (c.slow)
            slow.emplace("30");
        TestMonitor monitor;
        monitor.onFile = [&](int number) {
            if (number == (c.slow ? 1 : 2))
                c.act(monitor);
        };
        // The only cat and tail on PATH; "tool gone" takes tail away.
        for (const std::string tool : {"cat", "tail"}) {
            fs::create_symlink(fs::exists("/usr/bin/" + tool) ? "/usr/bin/" + tool : "/bin/" + tool,
                               tools / tool);
        }
        std::optional<EnvironmentOverride> path;
        if (!c.slow) {
            path.emplace("PATH");
            path->set(tools.path().string());
        }
        const bool toolGone = c.label == std::string("tool gone");
        EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(out), "OutputFile", ".txt",
                               {.skip_header = toolGone, .replaceOutput = true}, &monitor),
                  c.result);
        forgetTerminationSignal();
        struct stat after;
        ASSERT_EQ(stat(output.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(readFile(output), "old\nno line end");
        EXPECT_EQ(namesIn(out), std::vector<std::string>{"OutputFile.txt"});
        if (c.message.empty()) {
            EXPECT_TRUE(messages.messages.isEmpty());
        } else {
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(messages.messages[0].contains(QString::fromStdString(c.message)))
                << messages.messages[0].toStdString();
        }
        EXPECT_TRUE(childProcesses().empty());
        fs::remove(tools / "cat");
        fs::remove(tools / "tail");
    }
}

// The old file stays aside, and the message says where, when it cannot go back in its place:
// another file took the output's place, or another program wrote to the new output.
TEST_F(CombineJobTest, ReplacedFileThatCannotGoBackIsNamed)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    const fs::path output = out / "OutputFile.txt";
    struct Case
    {
        const char* label;
        std::function<void(TestMonitor&)> atSecondFile;
        std::string message; // a piece of it
        std::string atOutput;
    };
    const Case cases[] = {
        {"another file took its place",
         [&](TestMonitor&) {
             fs::remove(output);
             writeFile(output, "someone else's\n");
         },
         "another file took its place", "someone else's\n"},
        {"another program wrote",
         [&](TestMonitor& monitor) {
             writeFile(output, readFile(output) + "log line\n");
             monitor.cancel = true;
         },
         "changed by another program", "a\nlog line\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(out);
        fs::create_directory(out);
        writeFile(output, "old\n");
        messages.messages.clear();
        TestMonitor monitor;
        monitor.onFile = [&](int number) {
            if (number == 2)
                c.atSecondFile(monitor);
        };
        EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(out), "OutputFile", ".txt",
                               {.replaceOutput = true}, &monitor),
                  -1);
        EXPECT_EQ(readFile(output), c.atOutput);
        const std::vector<std::string> names = namesIn(out);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_TRUE(names[1].starts_with("OutputFile.txt.marrowind-old-")) << names[1];
        EXPECT_EQ(readFile(out / names[1]), "old\n");
        ASSERT_EQ(messages.messages.size(), 1);
        const std::string shown = messages.messages[0].toStdString();
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
        EXPECT_NE(shown.find("it was kept as \u201C" + (out / names[1]).string() + "\u201D"),
                  std::string::npos)
            << shown;
    }
}

// A job waiting for the output of a replacing job, which it opened before the old file was
// set aside, appends to the new output once that job has finished, never to the old file.
TEST_F(CombineJobTest, JobWaitingOnAReplacedOutputAppendsToTheNewOne)
{
    writeFile(in / "a.txt", "a\n");
    const fs::path output = out / "OutputFile.txt";
    writeFile(output, "old\n");
    std::optional<OutputFile> replacing(std::in_place, output);
    std::string reason;
    ASSERT_EQ(replacing->open(reason), OutputFile::Opening::Opened);
    TestMonitor waiting;
    int polls = 0;
    waiting.onCancelAsked = [&] {
        if (++polls == 1) {
            // The waiting job holds the old file open by now.
            ASSERT_TRUE(replacing->replaceWithEmpty(reason)) << reason;
            writeFile(output, "new\n");
        } else if (polls == 3) {
            replacing->dropOldFile();
            replacing.reset();
        }
    };
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(out), "OutputFile", ".txt", {}, &waiting), 1);
    EXPECT_EQ(waiting.waitedFor.size(), 1u);
    EXPECT_EQ(readFile(output), "new\na\n");
    EXPECT_EQ(namesIn(out), std::vector<std::string>{"OutputFile.txt"});
}

// The preview's list: what a job would take, in its order, without the output; nothing is
// read or written.
TEST_F(CombineJobTest, FilesToCombineAreWhatAJobWouldTake)
{
    writeFile(in / "file10.txt", "10\n");
    writeFile(in / "file2.txt", "2\n");
    writeFile(in / "OutputFile.txt", "output\n");
    writeFile(in / "image.png", "png\n");
    fs::create_directory(in / "sub.txt");
    makeFifo(in / "pipe.txt"); // never opened: that would block
    const auto names = [](const std::vector<FolderItem>& files) {
        std::vector<std::string> shown;
        for (const FolderItem& file : files)
            shown.push_back(file.DisplayName());
        return shown;
    };
    EXPECT_EQ(names(filesToCombine(FolderItem(in), FolderItem(in), "OutputFile", ".txt")),
              (std::vector<std::string>{"file2.txt", "file10.txt"}));
    // Another output, or none chosen, or a name that cannot be used: every text file.
    const std::vector<std::string> all = {"file2.txt", "file10.txt", "OutputFile.txt"};
    EXPECT_EQ(names(filesToCombine(FolderItem(in), FolderItem(in), "OutputFile", ".csv")), all);
    EXPECT_EQ(names(filesToCombine(FolderItem(in), FolderItem(), "OutputFile", ".txt")), all);
    EXPECT_EQ(names(filesToCombine(FolderItem(in), FolderItem(in), "a/b", ".txt")), all);
    EXPECT_TRUE(namesIn(out).empty());
    EXPECT_THROW(filesToCombine(FolderItem(dir / "gone"), FolderItem(out), "OutputFile", ".txt"),
                 IOException);
}

// One writer per output: a second job on the same file waits for the first, its monitor told;
// it can be cancelled while it waits, and then changes nothing. Without waiting it ends at once.
TEST_F(CombineJobTest, SecondJobOnTheSameOutputWaits)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    const fs::path output = out / "OutputFile.txt";
    struct Case
    {
        const char* label;
        bool wait;
        int result;
        QStringList messages;
    };
    const Case cases[] = {
        {"cancelled while waiting", true, kCombineCancelled, {}},
        {"not waiting",
         false,
         -1,
         {QString::fromStdString("The output file \u201C" + output.string() +
                                 "\u201D is being written by another job.")}},
    };
    for (const Case& c : cases) {
        fs::remove(output);
        messages.messages.clear();
        TestMonitor first;
        TestMonitor second;
        second.wait = c.wait;
        int polls = 0;
        second.onCancelAsked = [&] { second.cancel = ++polls >= 3; };
        int secondResult = 0;
        // While the first job runs its first file, a second job starts on the same output.
        first.onFile = [&](int number) {
            if (number == 1)
                secondResult = combine("OutputFile", ".txt", false, true, &second);
        };
        EXPECT_EQ(combine("OutputFile", ".txt", false, false, &first), 2) << c.label;
        EXPECT_EQ(secondResult, c.result) << c.label;
        EXPECT_EQ(second.waitedFor, std::vector<std::string>{output.string()}) << c.label;
        EXPECT_TRUE(second.started.empty()) << c.label;
        EXPECT_EQ(messages.messages, c.messages) << c.label;
        EXPECT_EQ(readFile(output), "a\nb\n") << c.label;
    }

    // Once the first job has let go, the waiting one goes on from what it left.
    fs::remove(output);
    std::optional<OutputFile> holder(std::in_place, output);
    std::string reason;
    ASSERT_EQ(holder->open(reason), OutputFile::Opening::Opened);
    writeFile(output, "first\n");
    TestMonitor waiting;
    waiting.onCancelAsked = [&] { holder.reset(); };
    EXPECT_EQ(combine("OutputFile", ".txt", false, false, &waiting), 2);
    EXPECT_EQ(waiting.waitedFor.size(), 1u);
    EXPECT_EQ(readFile(output), "first\na\nb\n");
}

// Cancel takes back only what the job wrote: when another program wrote to the output during
// the job, everything is kept and the user is told; a file the job made but cannot remove is
// emptied, and the user is told that too.
TEST_F(CombineJobTest, CancelNeverTakesOtherWritersData)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    writeFile(in / "c.txt", "c\n");
    const fs::path output = out / "OutputFile.txt";

    writeFile(output, "before\n");
    TestMonitor logged;
    logged.onFile = [&](int number) {
        if (number == 2)
            writeFile(output, readFile(output) + "log line\n"); // another program appends
        if (number == 3)
            logged.cancel = true;
    };
    EXPECT_EQ(combine("OutputFile", ".txt", false, false, &logged), -1);
    EXPECT_EQ(messages.messages, QStringList{"The output file was changed by another program "
                                             "during the job; it was left as it is."});
    EXPECT_EQ(readFile(output), "before\na\nlog line\nb\nc\n");

    // The same during a cat: it appended more than its file.
    messages.messages.clear();
    writeFile(output, "before\n");
    {
        const SlowTools slow("1");
        TestMonitor during;
        bool written = false;
        during.onCancelAsked = [&] {
            if (during.started.size() == 1 && !written) {
                writeFile(output, readFile(output) + "log line\n");
                written = true;
            }
        };
        during.onFile = [&](int number) { during.cancel = number == 2; };
        EXPECT_EQ(combine("OutputFile", ".txt", false, false, &during), -1);
    }
    EXPECT_EQ(messages.messages, QStringList{"The output file was changed by another program "
                                             "during the job; it was left as it is."});
    EXPECT_EQ(readFile(output), "before\nlog line\na\n");

    messages.messages.clear();
    fs::remove(output);
    std::optional<RemovalsForbidden> forbidden;
    TestMonitor kept;
    kept.onFile = [&](int number) {
        if (number == 2) {
            forbidden.emplace(out); // the folder no longer lets the file go
            kept.cancel = true;
        }
    };
    const int result = combine("OutputFile", ".txt", false, false, &kept);
    const bool held = forbidden && forbidden->held();
    forbidden.reset();
    if (!held)
        GTEST_SKIP() << "cannot keep files in a folder here";
    EXPECT_EQ(result, -1);
    EXPECT_EQ(messages.messages, QStringList{QString::fromStdString(
                                     "The output file \u201C" + output.string() +
                                     "\u201D could not be removed; an empty file was left.")});
    EXPECT_TRUE(fs::exists(output));
    EXPECT_EQ(readFile(output), "");
}

// While it lives, folder is bound over itself read-only (which takes the right to mount): what
// is open there stays writable, but nothing there can be opened for writing afresh, as on a
// file system remounted read-only under a job. held() tells whether it worked, why() why not.
class ReadOnlyBinding
{
public:
    explicit ReadOnlyBinding(fs::path folder) : m_folder(std::move(folder))
    {
        if (mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_why = std::strerror(errno);
            return;
        }
        m_bound = true;
        if (mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0)
            m_why = std::strerror(errno);
    }
    ~ReadOnlyBinding()
    {
        if (m_bound)
            umount2(m_folder.c_str(), MNT_DETACH);
    }
    ReadOnlyBinding(const ReadOnlyBinding&) = delete;
    ReadOnlyBinding& operator=(const ReadOnlyBinding&) = delete;

    bool held() const { return m_bound && m_why.empty(); }
    const std::string& why() const { return m_why; }

private:
    fs::path m_folder;
    bool m_bound = false;
    std::string m_why;
};

// A command that fails on its input does not stop the job; one that fails because the output
// can no longer be written does: the output is put back and the message says why.
TEST_F(CombineJobTest, InputFailuresCountOutputFailuresEndTheJob)
{
    const fs::path output = out / "OutputFile.txt";
    std::optional<ReadOnlyBinding> readOnly;
    struct Case
    {
        const char* label;
        std::function<void()> beforeSecondFile;
        int result;
        std::string message;  // a piece of it; empty: no message
        std::string expected; // the output afterwards
        bool existed = true;  // "before\n" was there before the job
    };
    const Case cases[] = {
        {"input gone", [&] { fs::remove(in / "b.txt"); }, 3, "", "before\na\nc\n"},
        {"output replaced",
         [&] {
             fs::rename(output, out / "moved.txt");
             writeFile(output, "someone else's\n");
         },
         -1, "another file took its place", "someone else's\n"},
        {"output removed", [&] { fs::remove(output); }, -1, "it, or its folder, is gone", ""},
        {"output folder gone", [&] { fs::remove_all(out); }, -1, "its folder, is gone", ""},
        // The job's own file, wherever it went, keeps none of the job's rows.
        {"created output moved away", [&] { fs::rename(output, out / "moved.txt"); }, -1,
         "could not be removed; an empty file was left", "", false},
        // The output's folder can no longer be written: the command fails on the output, which
        // only a fresh open of it tells from a failure on its input.
        {"output turned read-only", [&] { readOnly.emplace(out); }, -1, "Read-only file system",
         "before\n"},
    };
    for (const Case& c : cases) {
        fs::create_directories(out);
        if (c.existed)
            writeFile(output, "before\n");
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            writeFile(in / name, std::string(1, name[0]) + "\n");
        messages.messages.clear();
        TestMonitor monitor;
        monitor.onFile = [&](int number) {
            if (number == 2)
                c.beforeSecondFile();
        };
        const int result = combine("OutputFile", ".txt", false, false, &monitor);
        if (readOnly && !readOnly->held()) {
            std::cout << "skipped: " << c.label
                      << ": cannot bind a folder read-only here: " << readOnly->why() << "\n";
            readOnly.reset();
            fs::remove_all(out);
            continue;
        }
        readOnly.reset();
        EXPECT_EQ(result, c.result) << c.label;
        if (c.message.empty()) {
            EXPECT_TRUE(messages.messages.isEmpty()) << c.label;
            EXPECT_EQ(monitor.failed, std::vector<std::string>{"b.txt"}) << c.label;
        } else {
            ASSERT_EQ(messages.messages.size(), 1) << c.label;
            const std::string shown = messages.messages[0].toStdString();
            EXPECT_NE(shown.find(output.string()), std::string::npos) << shown;
            EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
        }
        if (fs::exists(out)) {
            EXPECT_EQ(readFile(output), c.expected) << c.label;
        }
        if (fs::exists(out / "moved.txt")) { // the file the job wrote, put back as it was
            EXPECT_EQ(readFile(out / "moved.txt"), c.existed ? "before\n" : "") << c.label;
        }
        fs::remove_all(out);
    }
}

// A full disk is an output failure: message, -1, and the output as it was before the job. The
// file that fills it is the last one, so that only the check after its command can tell.
TEST_F(CombineJobTest, FullDiskEndsTheJobAndRestoresTheOutput)
{
    const fs::path small = dir / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    writeFile(in / "z big.txt", std::string(1 << 20, 'x') + "\n");
    writeFile(small / "OutputFile.txt", "old\n");
    const int result = combineFiles(FolderItem(in), FolderItem(small), "OutputFile", ".txt", {});
    const std::string after = readFile(small / "OutputFile.txt");
    umount(small.c_str());
    EXPECT_EQ(result, -1);
    ASSERT_EQ(messages.messages.size(), 1);
    const std::string shown = messages.messages[0].toStdString();
    EXPECT_NE(shown.find((small / "OutputFile.txt").string()), std::string::npos) << shown;
    EXPECT_NE(shown.find("No space left on device"), std::string::npos) << shown;
    EXPECT_EQ(after, "old\n");
}

// Only a regular file (or a link to one) or nothing may be the output: anything else is
// refused before any command runs, and never opened.
TEST_F(CombineJobTest, OutputThatIsNotARegularFileIsRefusedUnopened)
{
    writeFile(in / "a.txt", "a\n");
    const fs::path output = out / "OutputFile.txt";
    struct Case
    {
        const char* label;
        std::function<void()> make;
        std::string message; // a piece of it; empty: accepted
    };
    const Case cases[] = {
        {"named pipe", [&] { makeFifo(output); }, "named pipe"},
        {"device", [&] { fs::create_symlink("/dev/null", output); }, "device"},
        {"socket", [&] { makeSocket(output); }, "socket"},
        {"link to a regular file",
         [&] {
             writeFile(dir / "target.txt", "t\n");
             fs::create_symlink(dir / "target.txt", output);
         },
         ""},
    };
    for (const Case& c : cases) {
        fs::remove(output);
        c.make();
        // Held open for reading so that a job that opened the pipe for writing would go on
        // instead of waiting for a reader, and be caught by the checks below.
        const int reader = open(output.c_str(), O_RDONLY | O_NONBLOCK);
        messages.messages.clear();
        const int result = combine();
        if (c.message.empty()) {
            EXPECT_EQ(result, 1) << c.label;
            EXPECT_EQ(readFile(dir / "target.txt"), "t\na\n");
            EXPECT_TRUE(messages.messages.isEmpty());
        } else {
            EXPECT_EQ(result, -1) << c.label;
            ASSERT_EQ(messages.messages.size(), 1) << c.label;
            EXPECT_NE(messages.messages[0].toStdString().find(c.message), std::string::npos)
                << messages.messages[0].toStdString();
        }
        if (reader >= 0)
            close(reader);
    }
    EXPECT_TRUE(fs::is_fifo(out / "OutputFile.txt") || fs::is_socket(out / "OutputFile.txt") ||
                fs::is_symlink(out / "OutputFile.txt"));
}

// A shell killed under a command: its tool is ended with it before the job returns, so no
// byte of it can land in the output afterwards, and the job ends on its failure message.
TEST_F(CombineJobTest, KilledShellLeavesNothingWritingBehind)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    const SlowTools slow("1");
    std::thread killer;
    TestMonitor monitor;
    monitor.onFile = [&](int number) {
        if (number != 2)
            return;
        killer = std::thread([&] {
            // The second file's cat has started and waits.
            EXPECT_TRUE(waitUntil([&] { return toolRunsOn(getpid(), in / "b.txt"); }, 10000));
            for (pid_t child : childProcesses())
                kill(child, SIGKILL); // the job's shell, our only child
        });
    };
    EXPECT_EQ(combine("OutputFile", ".txt", false, false, &monitor), -1);
    killer.join();
    EXPECT_EQ(messages.messages,
              QStringList{"File Access Error. Contact us. the errors are output: 137"});
    const std::string atReturn = readFile(out / "OutputFile.txt");
    EXPECT_EQ(atReturn, "a\n");
    EXPECT_TRUE(childProcesses().empty());
    sleepFor(kOutlastsSlowTools); // the orphaned cat would have written by now
    EXPECT_EQ(readFile(out / "OutputFile.txt"), atReturn);
}

// With ksh93 installed, a job without options starts no process per file: its cat is built
// into the shell, and a cat first on PATH, which would leave a trace, is never run. The other
// modes still run their tools, in /bin/sh: tail for every file but the first, cat for the first
// one with --skip-header, lam (our own, first on PATH whatever it holds) with --add-filename.
// Under /bin/sh alone the default mode runs cat for every file.
TEST_F(CombineJobTest, BuiltInCatStartsNoProcessPerFile)
{
    if (!testsUseShAlone() && !ksh93Installed())
        GTEST_SKIP() << "ksh93 is not installed here";
    const bool catBuiltIn = !testsUseShAlone();
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        writeFile(in / name, std::string("h\n") + name + "\n");
    TempDir tools;
    const fs::path trace = dir / "trace";
    for (const std::string tool : {"cat", "tail"}) {
        const std::string real =
            fs::exists("/usr/bin/" + tool) ? "/usr/bin/" + tool : "/bin/" + tool;
        writeFile(tools / tool, "#!/bin/sh\necho " + tool + " >> " + shellQuote(trace.string()) +
                                    "\nexec " + real + " \"$@\"\n");
        fs::permissions(tools / tool, fs::perms::owner_all);
    }
    EnvironmentOverride path("PATH");
    path.set(tools.path().string() + ":" + qgetenv("PATH").toStdString());
    struct Case
    {
        bool skip_header;
        bool add_filename;
        std::string ran; // the traces, one a process
        std::string wrote;
    };
    const Case cases[] = {
        {false, false, catBuiltIn ? "" : "cat\ncat\ncat\n", "h\na.txt\nh\nb.txt\nh\nc.txt\n"},
        {true, false, "cat\ntail\ntail\n", "h\na.txt\nb.txt\nc.txt\n"},
        {false, true, "",
         "a.txt\th\na.txt\ta.txt\nb.txt\th\nb.txt\tb.txt\nc.txt\th\nc.txt\tc.txt\n"},
        {true, true, "tail\ntail\n", "a.txt\th\na.txt\ta.txt\nb.txt\tb.txt\nc.txt\tc.txt\n"},
    };
    for (const Case& c : cases) {
        const std::string label = "skip_header=" + std::to_string(c.skip_header) +
                                  " add_filename=" + std::to_string(c.add_filename);
        fs::remove(trace);
        fs::remove(out / "OutputFile.txt");
        EXPECT_EQ(combine("OutputFile", ".txt", c.skip_header, c.add_filename), 3) << label;
        EXPECT_EQ(output(), c.wrote) << label;
        EXPECT_EQ(fs::exists(trace) ? readFile(trace) : "", c.ran) << label;
    }
}

// A job without options writes the same bytes whichever shell runs its cat lines, for names of
// every kind, files without a last line end, empty ones and ones larger than a tool's buffer.
// (With options the lines run in /bin/sh either way.)
TEST_F(CombineJobTest, SameBytesUnderKsh93AndSh)
{
    if (!Shell().catBuiltIn())
        GTEST_SKIP() << "the commands run in /bin/sh alone here";
    const std::vector<std::string> names = {
        "-n.csv",      "$(touch PWNED).csv", "it's.csv",      "'; touch PWNED; '.csv",
        "q\"uote.csv", "back\\slash.csv",    "new\nline.csv", "tab\there.csv",
        "a,b.csv",     "bad\xff\xfe.csv",    "* ?.csv",       "a|b>c<d&e.txt",
    };
    for (size_t i = 0; i < names.size(); ++i)
        writeFile(in / names[i], "head\nrow " + std::to_string(i) + "\n");
    writeFile(in / "empty.txt", "");
    writeFile(in / "no line end.txt", "head\nlast");
    std::string big = "head\n";
    while (big.size() < 300000)
        big += "a longer row of text, " + std::to_string(big.size()) + "\n";
    writeFile(in / "big.txt", big);
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path()); // a "touch PWNED" that ran would land here
    for (const char* extension : {".txt", ".csv"}) {
        const int withKsh93 = combine("ksh93", extension);
        int withSh = 0;
        {
            const ShellChoiceOverride shAlone(
                [](ShellChoice& choice) { choice.ksh93Paths.clear(); });
            withSh = combine("sh", extension);
        }
        EXPECT_EQ(withKsh93, int(names.size()) + 3) << extension;
        EXPECT_EQ(withSh, withKsh93) << extension;
        const std::string written = output(std::string("ksh93") + extension);
        EXPECT_EQ(written, output(std::string("sh") + extension)) << extension;
        EXPECT_NE(written.find("row 0"), std::string::npos) << extension;
        EXPECT_NE(written.find(big), std::string::npos) << extension;
    }
    fs::current_path(previous);
    EXPECT_FALSE(fs::exists(dir / "PWNED"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A cat that appends less than its file holds did not read all of it, whatever its status says
// (ksh93's built-in cat takes a read error for the end of its file): the file counts as one that
// could not be read, and the job goes on.
TEST_F(CombineJobTest, ShortCopyIsAFileNotRead)
{
    // A file of the kernel's whose size says a page, and that reads as a few bytes.
    const fs::path shortFile = "/sys/devices/system/cpu/online";
    std::error_code unknown;
    const std::uintmax_t size = fs::file_size(shortFile, unknown);
    const std::string content = readFile(shortFile);
    if (unknown || content.empty() || size <= content.size())
        GTEST_SKIP() << "no file here whose size says more than it holds";
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "");
    writeFile(in / "c.txt", "c\n");
    if (mount(shortFile.c_str(), (in / "b.txt").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a file here: " << std::strerror(errno);
    TestMonitor monitor;
    const int result = combine("OutputFile", ".txt", false, false, &monitor);
    umount((in / "b.txt").c_str());
    EXPECT_EQ(result, 3);
    EXPECT_EQ(monitor.failed, std::vector<std::string>{"b.txt"});
    EXPECT_EQ(output(), "a\n" + content + "c\n");
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The output is kept from being fed into itself by its device and inode: a file of another
// file system that happens to have the output's inode number is still combined.
TEST_F(CombineJobTest, SameInodeOnAnotherFileSystemIsNotTheOutput)
{
    const fs::path input = dir / "input-fs";
    const fs::path output = dir / "output-fs";
    fs::create_directory(input);
    fs::create_directory(output);
    if (mount("tmpfs", input.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
    if (mount("tmpfs", output.c_str(), "tmpfs", 0, "size=64k") != 0) {
        umount(input.c_str());
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
    }
    // Two fresh file systems number their first files alike.
    writeFile(input / "a.txt", "a\n");
    writeFile(output / "OutputFile.txt", "before\n");
    struct stat inputFile, outputFile;
    stat((input / "a.txt").c_str(), &inputFile);
    stat((output / "OutputFile.txt").c_str(), &outputFile);
    int result = 0;
    std::string written;
    if (inputFile.st_ino == outputFile.st_ino) {
        result = combineFiles(FolderItem(input), FolderItem(output), "OutputFile", ".txt", {});
        written = readFile(output / "OutputFile.txt");
    }
    umount(input.c_str());
    umount(output.c_str());
    if (inputFile.st_ino != outputFile.st_ino)
        GTEST_SKIP() << "these file systems do not number their files alike";
    EXPECT_NE(inputFile.st_dev, outputFile.st_dev);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(written, "before\na\n");
}

} // namespace
