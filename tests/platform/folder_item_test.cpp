/*
 * Exercises FolderItem: what a nil item returns, how names and paths are formed, how a folder
 * lists its entries, how links resolve, which files count as plain text, how two items are
 * compared, and how folders are created. Before each test, SetUp registers a plain-text file type,
 * which gives Type() an extension list to match, and each test works inside its own TempDir. A
 * listing is read through Count() and then the 1-based Item(i), and namesOf shows that order of
 * calls.
 */
#include "platform/folder_item.h"

#include "platform/file_type.h"
#include "platform/io_exception.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class FolderItemTest : public ::testing::Test
{
protected:
    // A plain-text type like the program's (its own list is checked with the combine job).
    void SetUp() override
    {
        FileType text;
        text.Name = "text/plain";
        // Extensions are separated by semicolons; the cases below show the match ignores case and
        // looks only at the last extension.
        text.Extensions = ".txt;.csv;.dat;.java;.m2;.i3";
        RegisterFileType(text);
    }
    TempDir dir;
};

std::vector<std::string> namesOf(const FolderItem& folder)
{
    std::vector<std::string> names;
    // Count() is called once and its result is the bound, because Item indexes run from 1 to
    // Count() inclusive.
    const int count = folder.Count();
    for (int i = 1; i <= count; ++i)
        names.push_back(folder.Item(i).Name());
    return names;
}

TEST_F(FolderItemTest, NilNamesNothing)
{
    const FolderItem nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_FALSE(nil.Exists());
    EXPECT_FALSE(nil.Directory());
    EXPECT_EQ(nil.Name(), "");
    EXPECT_EQ(nil.AbsolutePath(), "");
    EXPECT_EQ(nil.Type(), "");
    EXPECT_TRUE(nil.Child("x").isNil());
    EXPECT_TRUE(FolderItem(fs::path()).isNil());
}

TEST_F(FolderItemTest, PathsAndNames)
{
    fs::create_directory(dir / "Folder");
    // Doubled and trailing slashes do not reach Name(), while the AbsolutePath() of this folder
    // ends in exactly one "/".
    const FolderItem folder(dir.path().string() + "/Folder//");
    EXPECT_EQ(folder.Name(), "Folder");
    EXPECT_EQ(folder.AbsolutePath(), (dir / "Folder").string() + "/");
    const FolderItem file = folder.Child("it's here.txt");
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.DisplayName(), "it's here.txt");
    EXPECT_EQ(file.AbsolutePath(), (dir / "Folder" / "it's here.txt").string());
    // Each embedded quote becomes '\'' (close the quote, an escaped quote, reopen), so "it's" is
    // written as it'\''s inside the single quotes.
    EXPECT_EQ(file.ShellPath(), "'" + (dir / "Folder").string() + "/it'\\''s here.txt'");
    EXPECT_EQ(FolderItem("/").Name(), "/");
    EXPECT_EQ(FolderItem("/").AbsolutePath(), "/");
    // Relative paths are taken against the working folder.
    EXPECT_EQ(FolderItem("relative").path(), fs::current_path() / "relative");
}

TEST_F(FolderItemTest, ListingIsASnapshotInNaturalOrder)
{
    for (const char* name : {"file10.txt", "file2.txt", "B.txt", "a.txt", ".hidden"})
        writeFile(dir / name, "x");
    fs::create_directory(dir / "sub");
    const FolderItem folder(dir.path());
    // Case is ignored (a.txt before B.txt), digit runs compare by value (file2 before file10), and
    // the folder sorts among the files.
    const std::vector<std::string> expected = {".hidden",   "a.txt",      "B.txt",
                                               "file2.txt", "file10.txt", "sub"};
    EXPECT_EQ(namesOf(folder), expected);

    // Entries created or removed after the snapshot shift nothing until the next Count.
    writeFile(dir / "0first.txt", "x");
    fs::remove(dir / "a.txt");
    EXPECT_EQ(folder.Item(2).Name(), ""); // a.txt has gone: nil
    EXPECT_EQ(folder.Item(3).Name(), "B.txt");
    // Indexes 0 and 7 fall outside 1..6 and give a nil item instead of throwing.
    EXPECT_TRUE(folder.Item(0).isNil());
    EXPECT_TRUE(folder.Item(7).isNil());
    // The fresh listing is .hidden, 0first.txt, B.txt, file2.txt, file10.txt, sub: still six
    // entries, with the new file second because digits sort before letters.
    EXPECT_EQ(folder.Count(), 6);
    EXPECT_EQ(folder.Item(2).Name(), "0first.txt");
}

TEST_F(FolderItemTest, LinksResolveToTheirTargets)
{
    writeFile(dir / "target.txt", "x");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "target.txt", dir / "link");
    fs::create_symlink(dir / "folder", dir / "link to folder.txt");
    fs::create_symlink(dir / "missing.txt", dir / "dangling.txt");
    fs::create_symlink(dir / "loop.txt", dir / "loop.txt");
    const FolderItem folder(dir.path());
    // Listed as: dangling.txt, folder, link, link to folder.txt, loop.txt, target.txt
    ASSERT_EQ(folder.Count(), 6);
    // The dangling link and the self-loop are counted in the listing but give nil items.
    EXPECT_TRUE(folder.Item(1).isNil());
    EXPECT_TRUE(folder.Item(5).isNil());
    // "link" has no extension, yet it resolves to target.txt itself.
    EXPECT_EQ(folder.Item(3).path(), dir / "target.txt");
    EXPECT_EQ(folder.Item(3).Type(), "text/plain"); // the target's name decides
    EXPECT_EQ(folder.Item(4).path(), dir / "folder");
    // The link's ".txt" name does not matter, because it resolves to a folder, and a folder has no
    // type.
    EXPECT_EQ(folder.Item(4).Type(), "");
}

TEST_F(FolderItemTest, OnlyRegularFilesWithAListedExtensionArePlainText)
{
    struct Case
    {
        const char* name;
        bool plainText;
    };
    const Case cases[] = {
        {"a.txt", true},  {"b.CSV", true}, {"c.Dat", true},      {"d.java", true},
        {"e.m2", true},   {"f.i3", true},  {".txt", true},       {"g.md", false},
        {"h.png", false}, {"txt", false},  {"i.txt.bak", false}, {"j.cs", false},
    };
    for (const Case& c : cases) {
        writeFile(dir / c.name, "x");
        // b.CSV and c.Dat match despite case, ".txt" alone matches, while "txt" and "i.txt.bak" do
        // not.
        EXPECT_EQ(FolderItem(dir / c.name).Type(), c.plainText ? "text/plain" : "") << c.name;
    }
    fs::create_directory(dir / "folder.txt");
    EXPECT_EQ(FolderItem(dir / "folder.txt").Type(), "");
    makeFifo(dir / "pipe.txt");
    EXPECT_EQ(FolderItem(dir / "pipe.txt").Type(), ""); // would block a reader forever
    // A path with nothing behind it has no type.
    EXPECT_EQ(FolderItem(dir / "absent.txt").Type(), "");
}

TEST_F(FolderItemTest, SameItemByIdentityWhenItExists)
{
    writeFile(dir / "OutputFile.txt", "x");
    writeFile(dir / "OUTPUTFILE.txt", "y");
    fs::create_hard_link(dir / "OutputFile.txt", dir / "hard.txt");
    fs::create_symlink(dir / "OutputFile.txt", dir / "soft.txt");
    const FolderItem output(dir / "OutputFile.txt");
    // A hard link, a symlink and a "./" path all name the same file, so when the file exists,
    // identity does not depend on the path text.
    EXPECT_TRUE(FolderItem(dir / "hard.txt").IsSameItem(output));
    EXPECT_TRUE(FolderItem(dir / "soft.txt").IsSameItem(output));
    EXPECT_TRUE(FolderItem(dir.path().string() + "/./OutputFile.txt").IsSameItem(output));
    EXPECT_FALSE(FolderItem(dir / "OUTPUTFILE.txt").IsSameItem(output)); // case-sensitive here
    // Where no file exists, only equal paths count as the same item.
    EXPECT_TRUE(FolderItem(dir / "new.txt").IsSameItem(FolderItem(dir / "new.txt")));
    EXPECT_FALSE(FolderItem(dir / "new.txt").IsSameItem(FolderItem(dir / "other.txt")));
}

TEST_F(FolderItemTest, FolderThatCannotBeListedThrows)
{
    // Count() throws IOException, rather than returning 0, for a missing path or a regular file.
    EXPECT_THROW(FolderItem(dir / "missing").Count(), IOException);
    writeFile(dir / "file.txt", "x");
    EXPECT_THROW(FolderItem(dir / "file.txt").Count(), IOException);
}

TEST_F(FolderItemTest, CreateAsFolder)
{
    const FolderItem folder(dir / "new");
    EXPECT_TRUE(folder.CreateAsFolder());
    EXPECT_TRUE(folder.Directory());
    EXPECT_FALSE(folder.CreateAsFolder()); // already there
    // Only one level is made: the parent "a" is missing, so this returns false.
    EXPECT_FALSE(FolderItem(dir / "a" / "b").CreateAsFolder());
}

} // namespace
