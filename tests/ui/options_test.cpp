// The Options menu of the main window: its items, the choices it remembers across launches,
// the file column's dialog, the preview of the files, and what the choices do to a job run from
// the window.

#include "combine/file_types1.h"
#include "identity/tarnwick.h"
#include "prefs/xml_dictionary.h"
#include "prefs/xml_preferences.h"
#include "tests/support/preferences_sandbox.h"
#include "tests/support/test_support.h"
#include "tests/support/text_fit.h"
#include "tests/support/windows.h"
#include "ui/file_column_dialog.h"
#include "ui/menu_bar1.h"
#include "ui/preview_files.h"
#include "ui/window1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::describeEntry;
using testing_support::discardWindows;
using testing_support::fitProblems;
using testing_support::MsgBoxRecorder;
using testing_support::readFile;
using testing_support::ScriptedChooser;
using testing_support::SlowTools;
using testing_support::writeFile;

namespace {

// A main window on a first launch, as in window1_test, with its folders at hand.
class OptionsTest : public ::testing::Test, protected testing_support::PreferencesSandbox
{
protected:
    void SetUp() override
    {
        FileTypes1::Initialize();
        discardWindows<Window1>();
        tarnwick::storeIdentity("Marrowind", "mw", "production", "direct");
        launch();
        input = makeFolder("in");
        output = makeFolder("out");
    }

    void TearDown() override { discardWindows<Window1>(); }

    // A launch: the preferences read from the settings file, a new window opened on them.
    void launch()
    {
        discardWindows<Window1>();
        resetPreferences();
        XMLPreferences::InitPrefFile();
        window = Window1::instance();
        window->show(); // its first showing opens it
    }

    void chooseFolders()
    {
        chooser.answers = {FolderItem(input), FolderItem(output)};
        window->PushButton1_Action();
        window->PushButton2_Action();
    }

    // The four checkable items, in menu order.
    std::vector<QAction*> checkableItems() const
    {
        return {window->OptionsCheckHeaders(), window->OptionsEnsureNewline(),
                window->OptionsStripMarks(), window->OptionsReplaceOutput()};
    }

    FileColumnDialog* columnDialog() const
    {
        return window->findChild<FileColumnDialog*>(QStringLiteral("FileColumnDialog"));
    }

    MsgBoxRecorder box;
    ScriptedChooser chooser;
    Window1* window = nullptr;
    fs::path input, output;
};

// The Options menu follows Edit: four checkable choices, all off on a first launch, then the
// column name and the preview; each item has its mnemonic, and the preview a shortcut.
TEST_F(OptionsTest, OptionsMenuFollowsEdit)
{
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[1]->menu(), window->EditMenu());
    EXPECT_EQ(menus[2]->menu(), window->OptionsMenu());
    EXPECT_EQ(menus[2]->text(), QStringLiteral("&Options"));

    struct Row
    {
        const char* name;
        QAction* item;
        const char* text; // nullptr for the separator
        bool checkable;
        QKeySequence shortcut = {};
    };
    const Row rows[] = {
        {"OptionsCheckHeaders", window->OptionsCheckHeaders(), "Check That Header Rows &Match",
         true},
        {"OptionsEnsureNewline", window->OptionsEnsureNewline(), "&End Each File With a Line Break",
         true},
        {"OptionsStripMarks", window->OptionsStripMarks(), "Remove &Byte-Order Marks", true},
        {"OptionsReplaceOutput", window->OptionsReplaceOutput(), "&Replace the Output File", true},
        {"UntitledMenu2", window->UntitledMenu2(), nullptr, false},
        {"OptionsColumnName", window->OptionsColumnName(), "File &Column Name\u2026", false},
        {"OptionsPreview", window->OptionsPreview(), "&Preview Files\u2026", false,
         QKeySequence(Qt::CTRL | Qt::Key_L)},
    };
    const QList<QAction*> items = window->OptionsMenu()->actions();
    ASSERT_EQ(items.size(), qsizetype(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(items[qsizetype(i)], row.item);
        EXPECT_EQ(row.item->objectName(), QString::fromLatin1(row.name));
        EXPECT_EQ(row.item->isSeparator(), row.text == nullptr);
        if (row.text != nullptr) {
            EXPECT_EQ(row.item->text(), QString::fromUtf8(row.text));
        }
        EXPECT_EQ(row.item->isCheckable(), row.checkable);
        EXPECT_FALSE(row.item->isChecked());
        EXPECT_EQ(row.item->shortcut(), row.shortcut);
        EXPECT_TRUE(row.item->isEnabled());
    }
    EXPECT_TRUE(window->fileColumnName.isEmpty());
}

// Each choice is stored under a key of its own when it is made, reaches settings.xml with the
// others, and comes back at the next launch; a settings file without the keys reads as off.
TEST_F(OptionsTest, ChoicesAreRememberedAcrossLaunches)
{
    // A settings file of the last version: the session, none of the new keys.
    auto settings = std::make_shared<Dictionary>();
    settings->SetValue(QStringLiteral("targetFilename"), QStringLiteral("Old"));
    fs::create_directories(settingsFolder());
    ASSERT_TRUE(XMLDictionary::SaveXML(settings, FolderItem(settingsFile()), false));
    launch();
    for (QAction* item : checkableItems())
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
    EXPECT_TRUE(window->fileColumnName.isEmpty());

    const char* keys[] = {"checkHeaders", "ensureNewline", "stripByteOrderMarks", "replaceOutput"};
    for (int pick = 0; pick < 4; ++pick) {
        SCOPED_TRACE(keys[pick]);
        checkableItems()[size_t(pick)]->trigger();
        window->OptionsColumnName()->trigger();
        ASSERT_NE(columnDialog(), nullptr);
        columnDialog()->NameColumn()->setChecked(pick % 2 == 0);
        columnDialog()->ColumnName()->setText(QStringLiteral("Source %1").arg(pick));
        QTest::mouseClick(columnDialog()->OkButton(), Qt::LeftButton);
        tarnwick::save_prefs();
        // A choice never made is not stored: it reads as off.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(describeEntry(storedSettings(), keys[i]),
                      i == pick ? "true" : (i < pick ? "false" : "absent"))
                << keys[i];
        }
        const std::string name = pick % 2 == 0 ? "Source " + std::to_string(pick) : "";
        EXPECT_EQ(describeEntry(storedSettings(), "fileColumnName"), "string " + name);
        EXPECT_EQ(describeEntry(storedSettings(), "targetFilename"), "string Old");

        launch();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(checkableItems()[size_t(i)]->isChecked(), i == pick) << keys[i];
        EXPECT_EQ(window->fileColumnName.toStdString(), name);
        checkableItems()[size_t(pick)]->trigger(); // off again for the next round
    }
    EXPECT_EQ(box.messages, QStringList());
}

// The column name's dialog: "file" until another name is chosen; the field follows the check
// box; OK stores what it shows, while Cancel, Escape and the close box change nothing. It is
// modal to the main window and grows with the desktop font without cutting a text.
TEST_F(OptionsTest, ColumnNameDialog)
{
    window->OptionsColumnName()->trigger();
    FileColumnDialog* dialog = columnDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("File Column Name"));
    EXPECT_FALSE(dialog->NameColumn()->isChecked());
    EXPECT_EQ(dialog->ColumnName()->text(), QStringLiteral("file"));
    EXPECT_FALSE(dialog->ColumnName()->isEnabled());
    EXPECT_EQ(dialog->ColumnName()->accessibleName(), QStringLiteral("Column name"));
    EXPECT_EQ(fitProblems(dialog), QStringList());

    dialog->NameColumn()->setChecked(true);
    EXPECT_TRUE(dialog->ColumnName()->isEnabled());
    dialog->ColumnName()->clear();
    EXPECT_FALSE(dialog->OkButton()->isEnabled()) << "a name is wanted, but there is none";
    QTest::keyClicks(dialog->ColumnName(), QStringLiteral("Region, \"src\""));
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    QTest::keyClick(dialog->ColumnName(), Qt::Key_Return);
    testing_support::discardClosedWindows();
    EXPECT_EQ(columnDialog(), nullptr);
    EXPECT_EQ(window->fileColumnName, QStringLiteral("Region, \"src\""));

    // Opened again it shows the name in use; each way of leaving without OK keeps it.
    for (const char* way : {"Cancel", "Escape", "close box"}) {
        SCOPED_TRACE(way);
        window->OptionsColumnName()->trigger();
        dialog = columnDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->NameColumn()->isChecked());
        EXPECT_EQ(dialog->ColumnName()->text(), QStringLiteral("Region, \"src\""));
        dialog->NameColumn()->setChecked(false);
        if (std::string(way) == "Cancel")
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        else if (std::string(way) == "Escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        testing_support::discardClosedWindows();
        EXPECT_EQ(columnDialog(), nullptr);
        EXPECT_EQ(window->fileColumnName, QStringLiteral("Region, \"src\""));
    }

    // Off again: the file's own name, and the field back at "file" next time.
    window->OptionsColumnName()->trigger();
    columnDialog()->NameColumn()->setChecked(false);
    QTest::mouseClick(columnDialog()->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(window->fileColumnName.isEmpty());
    testing_support::discardClosedWindows();
    window->OptionsColumnName()->trigger();
    dialog = columnDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ColumnName()->text(), QStringLiteral("file"));

    {
        const testing_support::DesktopFont font(14);
        FileColumnDialog larger(QString(), window);
        larger.show();
        EXPECT_GT(larger.width(), dialog->width());
        EXPECT_EQ(fitProblems(&larger), QStringList());
    }
    EXPECT_EQ(box.messages, QStringList());
}

// The preview lists what a job would take now, in its order, and how many: not the output
// file, nor files of another type; it reads, writes and locks nothing. Without an input
// folder it asks for one. It grows with the desktop font without cutting a text, and Escape
// closes it.
TEST_F(OptionsTest, PreviewListsTheFilesInOrder)
{
    window->OptionsPreview()->trigger();
    EXPECT_EQ(box.messages, QStringList{"Please select an input folder first."});
    EXPECT_TRUE(testing_support::topLevelWindows<PreviewFiles>().empty());
    box.messages.clear();

    writeFile(input / "file10.csv", "10\n");
    writeFile(input / "file2.csv", "2\n");
    writeFile(input / "Joined.csv", "the output\n");
    writeFile(input / "picture.png", "png\n");
    output = input; // the output in the input folder
    chooseFolders();
    window->TextField1()->setText(QStringLiteral("Joined"));
    window->PopupMenu1()->setCurrentIndex(1); // .csv
    window->OptionsPreview()->trigger();
    const std::vector<PreviewFiles*> previews =
        testing_support::shownTopLevelWindows<PreviewFiles>();
    ASSERT_EQ(previews.size(), 1u);
    PreviewFiles* preview = previews.front();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Preview Files"));
    EXPECT_EQ(preview->FileCount()->text(),
              QStringLiteral("2 files will be combined, in this order:"));
    ASSERT_EQ(preview->FileList()->count(), 2);
    EXPECT_EQ(preview->FileList()->item(0)->text(), QStringLiteral("file2.csv"));
    EXPECT_EQ(preview->FileList()->item(1)->text(), QStringLiteral("file10.csv"));
    EXPECT_EQ(preview->FileList()->accessibleName(), QStringLiteral("Files to combine"));
    EXPECT_EQ(fitProblems(preview), QStringList());
    EXPECT_EQ(readFile(input / "Joined.csv"), "the output\n");
    EXPECT_FALSE(fs::exists(input / "Joined.txt"));

    // Asked again, the same window shows the folder as it is now.
    fs::remove(input / "file10.csv");
    window->PopupMenu1()->setCurrentIndex(0); // .txt: Joined.csv is no longer the output
    window->OptionsPreview()->trigger();
    EXPECT_EQ(testing_support::shownTopLevelWindows<PreviewFiles>(),
              std::vector<PreviewFiles*>{preview});
    EXPECT_EQ(preview->FileCount()->text(),
              QStringLiteral("2 files will be combined, in this order:"));
    EXPECT_EQ(preview->FileList()->item(0)->text(), QStringLiteral("file2.csv"));
    EXPECT_EQ(preview->FileList()->item(1)->text(), QStringLiteral("Joined.csv"));

    QTest::keyClick(preview, Qt::Key_Escape);
    testing_support::discardClosedWindows();
    EXPECT_TRUE(testing_support::topLevelWindows<PreviewFiles>().empty());

    for (const auto& [files, text] :
         {std::pair{1, "1 file will be combined:"}, std::pair{0, "No files would be combined."}}) {
        fs::remove(input / (files == 1 ? "Joined.csv" : "file2.csv"));
        window->OptionsPreview()->trigger();
        preview = testing_support::shownTopLevelWindows<PreviewFiles>().front();
        EXPECT_EQ(preview->FileCount()->text(), QString::fromUtf8(text));
        EXPECT_EQ(preview->FileList()->count(), files);
    }
    QTest::mouseClick(preview->CloseButton(), Qt::LeftButton);
    testing_support::discardClosedWindows();
    EXPECT_TRUE(testing_support::topLevelWindows<PreviewFiles>().empty());

    // A folder gone since it was chosen.
    fs::remove_all(input);
    window->OptionsPreview()->trigger();
    ASSERT_EQ(box.messages.size(), 1);
    EXPECT_TRUE(box.messages[0].startsWith("The input folder cannot be read: cannot list "))
        << box.messages[0].toStdString();
}

// The choices reach the job: with all of them on and both check boxes, the header row is
// checked, marks go, every row ends, the header names the file column, and the output is
// replaced. Files left out are named in a message after the job: ten, then how many more.
TEST_F(OptionsTest, ChoicesReachTheJobAndFilesLeftOutAreNamed)
{
    writeFile(input / "a01.csv", "\xEF\xBB\xBFregion,sales\r\nNorth,1\r\n");
    writeFile(input / "a02.csv", "region,sales\nSouth,2");
    for (int i = 3; i <= 14; ++i)
        writeFile(input / QStringLiteral("a%1.csv").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                  "region;sales\nx;" + std::to_string(i) + "\n");
    writeFile(output / "Joined.csv", "old rows\n");
    chooseFolders();
    window->TextField1()->setText(QStringLiteral("Joined"));
    window->PopupMenu1()->setCurrentIndex(1);
    window->skip_header()->setChecked(true);
    window->add_filename()->setChecked(true);
    for (QAction* item : checkableItems())
        item->trigger();
    window->OptionsColumnName()->trigger();
    columnDialog()->NameColumn()->setChecked(true);
    QTest::mouseClick(columnDialog()->OkButton(), Qt::LeftButton);

    window->PushButton3_Action();
    EXPECT_EQ(readFile(output / "Joined.csv"), "file,region,sales\r\n"
                                               "a01.csv,North,1\r\n"
                                               "a02.csv,South,2\n");
    EXPECT_EQ(window->mode_status()->text(), QStringLiteral("2 files checked and combined."));
    ASSERT_EQ(box.messages.size(), 1);
    EXPECT_EQ(box.messages[0].toStdString(),
              "These 12 files were left out: their first lines differ from the first file's.\n\n"
              "a03.csv\na04.csv\na05.csv\na06.csv\na07.csv\na08.csv\na09.csv\na10.csv\na11.csv\n"
              "a12.csv\nand 2 more");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(output))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Joined.csv"});
}

// A replacing job that is cancelled puts the very file back, and the Options items hold still
// while it runs.
TEST_F(OptionsTest, CancelledReplaceLeavesTheOutputAsItWas)
{
    writeFile(input / "a.txt", "a\n");
    writeFile(input / "b.txt", "b\n");
    writeFile(output / "Joined.txt", "kept\n");
    struct stat before;
    ASSERT_EQ(stat((output / "Joined.txt").c_str(), &before), 0);
    chooseFolders();
    window->TextField1()->setText(QStringLiteral("Joined"));
    window->OptionsReplaceOutput()->trigger();
    const SlowTools slow("30");
    std::vector<bool> enabledMeanwhile;
    QTimer::singleShot(900, window, [&] {
        for (QAction* item : window->OptionsMenu()->actions())
            enabledMeanwhile.push_back(item->isEnabled());
        auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
        ASSERT_NE(progress, nullptr);
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    window->PushButton3_Action();
    EXPECT_EQ(enabledMeanwhile, std::vector<bool>(7, false));
    for (QAction* item : window->OptionsMenu()->actions())
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    struct stat after;
    ASSERT_EQ(stat((output / "Joined.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile(output / "Joined.txt"), "kept\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(output), fs::directory_iterator()), 1);
    EXPECT_EQ(window->steptext111()->text(),
              QStringLiteral("Cancelled. Nothing was added to Joined."));
    EXPECT_EQ(box.messages, QStringList());
}

} // namespace
