#include "combine/combine_job.h"

#include "combine/file_types1.h"
#include "platform/output_file.h"
#include "platform/termination.h"
#include "tests/support/removals_forbidden.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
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
        EXPECT_EQ(combineCommand(P, O, N, c.skip_header, c.add_filename, c.firstFile), c.expected);
    }
    // A quote in the name cannot end the prefix word.
    EXPECT_EQ(combineCommand(P, O, "it's.csv,", false, true, true),
              "lam -s 'it'\\''s.csv,' '/in/b.csv' >> '/out/OutputFile.csv'");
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
        return combineFiles(FolderItem(in), FolderItem(out), name, extension, skip_header,
                            add_filename, monitor);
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
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(in), "OutputFile", ".txt", false, false), 2);
    EXPECT_EQ(readFile(in / "OutputFile.txt"), "a\nz\n");
    // Now it exists, and links of both kinds lead to it; a name differing in case is another
    // file on this file system and is combined.
    fs::create_symlink(in / "OutputFile.txt", in / "soft.txt");
    fs::create_hard_link(in / "OutputFile.txt", in / "hard.txt");
    writeFile(in / "OUTPUTFILE.txt", "upper\n");
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(in), "OutputFile", ".txt", false, true), 3);
    EXPECT_EQ(readFile(in / "OutputFile.txt"), "a\nz\n"
                                               "a.txt\ta\n"
                                               "OUTPUTFILE.txt\tupper\n"
                                               "z.txt\tz\n");
    // Reached through a link to the input folder, the output is still itself.
    fs::create_directory_symlink(in, dir / "same");
    EXPECT_EQ(
        combineFiles(FolderItem(in), FolderItem(dir / "same"), "OutputFile", ".txt", false, false),
        3);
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
        EXPECT_EQ(
            combineFiles(FolderItem(folder.path()), FolderItem(target), "0", ".csv", true, false),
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
        EXPECT_EQ(
            combineFiles(FolderItem(in), FolderItem(c.outputFolder), c.name, ".txt", false, false),
            -1);
        ASSERT_EQ(messages.messages.size(), 1) << c.name;
        EXPECT_TRUE(messages.messages[0].contains(QString::fromUtf8(c.message)))
            << messages.messages[0].toStdString();
    }
    EXPECT_FALSE(fs::exists(out / "sub"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    messages.messages.clear();
    EXPECT_EQ(combineFiles(FolderItem(in), FolderItem(), "OutputFile", ".txt", false, false), -1);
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
    EXPECT_EQ(
        combineFiles(FolderItem(dir / "gone"), FolderItem(out), "OutputFile", ".txt", false, false),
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
// during the job ends it there, and what the job wrote is taken back.
TEST_F(CombineJobTest, MissingToolEndsTheJobBeforeTheOutputIsTouched)
{
    writeFile(in / "a.txt", "a\n");
    writeFile(in / "b.txt", "b\n");
    writeFile(out / "OutputFile.txt", "before\n");
    TempDir tools;
    EnvironmentOverride path("PATH");
    path.set(tools.path().string());

    EXPECT_EQ(combine(), -1); // no cat anywhere on PATH
    EXPECT_EQ(
        messages.messages,
        QStringList{"The command \u201Ccat\u201D cannot be found, so no files were combined."});
    EXPECT_EQ(output(), "before\n");

    // lam comes from the program's own folder: found whatever PATH holds.
    messages.messages.clear();
    EXPECT_EQ(combine("Named", ".txt", false, true), 2);
    EXPECT_TRUE(messages.messages.isEmpty());

    // cat is there when the job starts, and gone after its first file.
    messages.messages.clear();
    fs::create_symlink(fs::exists("/usr/bin/cat") ? "/usr/bin/cat" : "/bin/cat", tools / "cat");
    TestMonitor monitor;
    monitor.onFile = [&](int number) {
        if (number == 2)
            fs::remove(tools / "cat");
    };
    EXPECT_EQ(combine("OutputFile", ".txt", false, false, &monitor), -1);
    EXPECT_EQ(
        messages.messages,
        QStringList{"The command \u201Ccat\u201D cannot be found, so no files were combined."});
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
    enum class Before { Nothing, File, LinkToNothing };
    struct Case
    {
        const char* label;
        Before before;
        bool slow;   // a command is still running when the cancel comes
        bool signal; // SIGTERM instead of the monitor's cancel
    };
    const Case cases[] = {
        {"created, between commands", Before::Nothing, false, false},
        {"appended, between commands", Before::File, false, false},
        {"created through a link, between commands", Before::LinkToNothing, false, false},
        {"created, during a command", Before::Nothing, true, false},
        {"appended, during a command", Before::File, true, false},
        {"appended, SIGTERM during a command", Before::File, true, true},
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
        if (c.slow)
            slow.emplace("30");
        TestMonitor monitor;
        // With slow tools, during the first file's command; else after the first file.
        monitor.onFile = [&](int number) {
            if (number != (c.slow ? 1 : 2))
                return;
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
    const int result =
        combineFiles(FolderItem(in), FolderItem(small), "OutputFile", ".txt", false, false);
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
        result =
            combineFiles(FolderItem(input), FolderItem(output), "OutputFile", ".txt", false, false);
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
