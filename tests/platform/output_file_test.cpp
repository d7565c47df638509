#include "platform/output_file.h"

#include "tests/support/removals_forbidden.h"
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

using Opening = OutputFile::Opening;
using Restored = OutputFile::Restored;

void append(const fs::path& path, const std::string& bytes)
{
    writeFile(path, readFile(path) + bytes);
}

TEST(OutputFileTest, OpenCreatesTheFileOrTellsWhyNot)
{
    TempDir dir;
    std::string reason;
    OutputFile file(dir / "out.txt");
    EXPECT_EQ(file.open(reason), Opening::Opened);
    EXPECT_TRUE(fs::exists(dir / "out.txt"));

    fs::create_directory(dir / "folder.txt");
    EXPECT_EQ(OutputFile(dir / "folder.txt").open(reason), Opening::Failed);
    EXPECT_EQ(reason, "Is a directory");

    makeFifo(dir / "pipe.txt");
    EXPECT_EQ(OutputFile(dir / "pipe.txt").open(reason), Opening::Failed); // never waits
    EXPECT_EQ(OutputFile(dir / "missing" / "out.txt").open(reason), Opening::Failed);

    // A link to a file that does not exist yet leads to the file ">>" would make; taking it
    // back removes that file and keeps the user's link.
    fs::create_symlink(dir / "target.txt", dir / "link.txt");
    OutputFile linked(dir / "link.txt");
    EXPECT_EQ(linked.open(reason), Opening::Opened);
    EXPECT_TRUE(fs::exists(dir / "target.txt"));
    EXPECT_EQ(linked.restore(), Restored::AsItWas);
    EXPECT_FALSE(fs::exists(dir / "target.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
}

// One writer per file: a second open, in this program or any other, finds the file busy until
// the first lets go; it then starts from what the first one left.
TEST(OutputFileTest, OneWriterAtATime)
{
    TempDir dir;
    const fs::path path = dir / "out.txt";
    std::string reason;
    std::optional<OutputFile> first(std::in_place, path);
    ASSERT_EQ(first->open(reason), Opening::Opened);
    OutputFile second(path);
    EXPECT_EQ(second.open(reason), Opening::Busy);
    EXPECT_FALSE(second.isOpen());
    // Another program asking for the same lock is refused as well.
    EXPECT_EQ(runProgram("/usr/bin/flock", {"--nonblock", path.string(), "true"}).exitCode, 1);

    append(path, "first job\n");
    first.reset();
    EXPECT_EQ(second.open(reason), Opening::Opened);
    // The second job did not make the file: its cancel cuts back to the first job's bytes.
    append(path, "second job\n");
    second.commandEnded();
    EXPECT_EQ(second.restore(), Restored::AsItWas);
    EXPECT_EQ(readFile(path), "first job\n");
}

// The first job made the file and removed it again on its cancel while the second waited: the
// second does not write to the removed file but to the one the path leads to now.
TEST(OutputFileTest, WaiterFollowsTheFileThePathLeadsTo)
{
    TempDir dir;
    const fs::path path = dir / "out.txt";
    std::string reason;
    std::optional<OutputFile> first(std::in_place, path);
    ASSERT_EQ(first->open(reason), Opening::Opened);
    OutputFile second(path);
    ASSERT_EQ(second.open(reason), Opening::Busy);
    EXPECT_EQ(first->restore(), Restored::AsItWas);
    EXPECT_FALSE(fs::exists(path));
    first.reset();
    ASSERT_EQ(second.open(reason), Opening::Opened);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(second.writeProblem(false), "");
    // It counts as made by the second job, which removes it on its own cancel.
    EXPECT_EQ(second.restore(), Restored::AsItWas);
    EXPECT_FALSE(fs::exists(path));
}

// Restore takes back only what the job wrote, and never touches what another program wrote or
// a file that is no longer the job's.
TEST(OutputFileTest, RestoreTakesBackOnlyTheJobsBytes)
{
    TempDir dir;
    const fs::path path = dir / "out.txt";
    struct Case
    {
        const char* label;
        bool existed;
        std::function<void()> betweenCommands; // after the job's first command
        std::function<void()> afterLastCommand;
        Restored restored;
        std::optional<std::string> left; // nullopt: no file at the path
    };
    const auto others = [&] { append(path, "log line\n"); };
    const auto replace = [&] {
        fs::rename(path, dir / "moved.txt");
        writeFile(path, "someone else's\n");
    };
    const Case cases[] = {
        {"appended", true, {}, {}, Restored::AsItWas, "before\n"},
        {"created", false, {}, {}, Restored::AsItWas, std::nullopt},
        {"another program wrote between commands",
         true,
         others,
         {},
         Restored::KeptChanged,
         "before\njob 1\nlog line\njob 2\n"},
        {"another program wrote after the last command",
         false,
         {},
         others,
         Restored::KeptChanged,
         "job 1\njob 2\nlog line\n"},
        {"replaced, existed", true, {}, replace, Restored::AsItWas, "someone else's\n"},
        {"replaced, created", false, {}, replace, Restored::LeftEmpty, "someone else's\n"},
    };
    for (const Case& c : cases) {
        fs::remove(path);
        fs::remove(dir / "moved.txt");
        if (c.existed)
            writeFile(path, "before\n");
        std::optional<Restored> restored;
        {
            OutputFile file(path);
            std::string reason;
            ASSERT_EQ(file.open(reason), Opening::Opened) << c.label;
            for (int command = 1; command <= 2; ++command) {
                file.commandStarting();
                append(path, "job " + std::to_string(command) + "\n");
                file.commandEnded();
                if (command == 1 && c.betweenCommands)
                    c.betweenCommands();
            }
            if (c.afterLastCommand)
                c.afterLastCommand();
            restored = file.restore();
        }
        EXPECT_EQ(restored, c.restored) << c.label;
        if (c.left) {
            EXPECT_EQ(readFile(path), *c.left) << c.label;
        } else {
            EXPECT_FALSE(fs::exists(path)) << c.label;
        }
        if (fs::exists(dir / "moved.txt")) { // the job's own file, wherever it went
            EXPECT_EQ(readFile(dir / "moved.txt"), c.existed ? "before\n" : "") << c.label;
        }
    }
}

// A file the job made but cannot remove (its folder no longer lets it go) is emptied.
TEST(OutputFileTest, CreatedFileThatCannotBeRemovedIsLeftEmpty)
{
    TempDir dir;
    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    const fs::path path = folder / "out.txt";
    OutputFile file(path);
    std::string reason;
    ASSERT_EQ(file.open(reason), Opening::Opened);
    file.commandStarting();
    writeFile(path, "job\n");
    file.commandEnded();
    std::optional<RemovalsForbidden> forbidden(std::in_place, folder);
    if (!forbidden->held())
        GTEST_SKIP() << "cannot keep files in a folder here";
    const Restored restored = file.restore();
    forbidden.reset();
    EXPECT_EQ(restored, Restored::LeftEmpty);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(readFile(path), "");
}

} // namespace
