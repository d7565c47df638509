// Start-up and shutdown of the program: the application's Open event (File menu, identity,
// preferences, main window), a session carried from one launch to the next, and the ways the
// program ends and writes its settings.

#include "ui/app.h"

#include "combine/file_types1.h"
#include "identity/tarnwick.h"
#include "platform/folder_chooser.h"
#include "prefs/xml_dictionary.h"
#include "prefs/xml_preferences.h"
#include "tests/support/labelled_rows.h"
#include "tests/support/preferences_sandbox.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"
#include "tests/support/windows.h"
#include "ui/menu_bar1.h"
#include "ui/running_copy.h"
#include "ui/window1.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::describeEntry;
using testing_support::FifoUnblocker;
using testing_support::folderText;
using testing_support::makeFifo;
using testing_support::MsgBoxRecorder;
using testing_support::readFile;
using testing_support::ScriptedChooser;
using testing_support::writeFile;

namespace {

using testing_support::PrintTo; // the rows below print as their label

App* application()
{
    return static_cast<App*>(qApp);
}

// Each test is a fresh launch of the program: no identity, no preferences, no main window,
// and an application-data folder of its own.
class StartupTest : public ::testing::Test, protected testing_support::PreferencesSandbox
{
protected:
    void SetUp() override
    {
        // The running copy's lock and socket go to a runtime folder of the test's own.
        fs::create_directory(runtimeFolder());
        fs::permissions(runtimeFolder(), fs::perms::owner_all);
        m_runtimeVariable.set(runtimeFolder().string());
        FileTypes1::Initialize();
        endLaunch();
    }

    void TearDown() override { endLaunch(); }

    // What the end of a run releases: the window with its menu bar, the running copy's lock,
    // the preference store and the identity.
    static void endLaunch()
    {
        RunningCopy::release();
        testing_support::discardWindows<Window1>();
        resetPreferences();
        tarnwick::storeIdentity(QString(), QString(), QString(), QString());
    }

    // Start-up as the program runs it: the main window is built hidden, then the
    // application's Open event runs.
    static Window1* launch()
    {
        Window1* window = Window1::instance();
        EXPECT_FALSE(window->isVisible()) << "the window is shown only once start-up is done";
        application()->Event_Open();
        return Window1::instance();
    }

    fs::path runtimeFolder() const { return home() / "runtime"; }

    // The real program, started as a desktop would start it, with this test's data and
    // runtime folders, on the offscreen platform.
    std::unique_ptr<QProcess> startProgram(const QStringList& arguments = {}) const
    {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           QString::fromStdString(dataHome().string()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           QString::fromStdString(runtimeFolder().string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(MARROWIND_PROGRAM), arguments);
        EXPECT_TRUE(program->waitForStarted(10000)) << program->errorString().toStdString();
        return program;
    }

    // A settings file as an earlier run would have left it.
    void seedSettings(const std::shared_ptr<Dictionary>& settings) const
    {
        fs::create_directories(settingsFolder());
        ASSERT_TRUE(XMLDictionary::SaveXML(settings, FolderItem(settingsFile()), false));
    }

    MsgBoxRecorder box;
    ScriptedChooser folders;

private:
    testing_support::EnvironmentOverride m_runtimeVariable{"XDG_RUNTIME_DIR"};
};

Variant folderValue(const fs::path& folder)
{
    return Variant(std::make_shared<FolderItem>(folder));
}

// The visible top-level windows other than the main window (a review prompt, a message).
QStringList otherVisibleWindows()
{
    QStringList others;
    for (QWidget* window : testing_support::shownTopLevelWindows<QWidget>()) {
        if (window != Window1::instance() && qobject_cast<QMenu*>(window) == nullptr)
            others << QString::fromLatin1(window->metaObject()->className());
    }
    return others;
}

TEST_F(StartupTest, FirstLaunchOpensTheWindowWithSettingsNamedAfterTheProgram)
{
    ASSERT_FALSE(fs::exists(settingsFolder()));
    Window1* window = launch();

    EXPECT_EQ(tarnwick::appname, QStringLiteral("Marrowind"));
    EXPECT_EQ(tarnwick::appshortname, QStringLiteral("mw"));
    EXPECT_EQ(tarnwick::build_mode, QStringLiteral("production"));
    EXPECT_EQ(tarnwick::edition_id, testing_support::editionId());

    // The identity comes before the preferences: the settings folder bears the program's name
    // (<data home>/Marrowind).
    EXPECT_TRUE(fs::is_directory(settingsFolder()));
    // The file is made by the first write; the store edition writes at start-up, counting the
    // launch.
    EXPECT_EQ(fs::exists(settingsFile()), tarnwick::store_edition);

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Marrowind"));
    EXPECT_FALSE(window->BevelButton1()->isEnabled());
    EXPECT_FALSE(window->PushButton3()->isEnabled());
    EXPECT_TRUE(window->steptext()->text().isEmpty());
    EXPECT_EQ(box.messages, QStringList());
    EXPECT_TRUE(otherVisibleWindows().isEmpty()) << otherVisibleWindows().join(", ").toStdString();

    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(settingsFile()));
    EXPECT_FALSE(fs::exists(dataHome() / "settings.xml"));
    ASSERT_NE(storedSettings(), nullptr);
}

TEST_F(StartupTest, FileMenuIsHiddenWhileAboutAndQuitStayReachable)
{
    Window1* window = launch();
    QMenuBar* bar = window->menuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(window->FileMenu(), nullptr);
    EXPECT_FALSE(window->FileMenu()->menuAction()->isVisible());

    // What the bar offers now: a menu holding About and Quit, the Edit and the Options menu.
    QStringList visibleMenus;
    bool aboutShown = false;
    bool quitShown = false;
    for (QAction* entry : bar->actions()) {
        if (!entry->isVisible() || entry->menu() == nullptr)
            continue;
        visibleMenus << entry->menu()->objectName();
        for (QAction* item : entry->menu()->actions()) {
            if (!item->isVisible() || !item->isEnabled())
                continue;
            if (item->objectName() == QStringLiteral("About") &&
                item->text() == QStringLiteral("About Marrowind...") &&
                item->menuRole() == QAction::AboutRole)
                aboutShown = true;
            if (item->objectName() == QStringLiteral("FileQuit") &&
                item->menuRole() == QAction::QuitRole &&
                item->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q))
                quitShown = true;
        }
    }
    EXPECT_EQ(visibleMenus, (QStringList{"ApplicationMenu", "EditMenu", "OptionsMenu"}));
    EXPECT_FALSE(visibleMenus.contains(QStringLiteral("FileMenu")));
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(quitShown);

    // Ctrl+Q still quits: the window closes and the settings are written.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QSignalSpy quit(window->FileQuit(), &QAction::triggered);
    fs::remove(settingsFile()); // the store edition has written it at start-up
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(settingsFile()));
    EXPECT_EQ(box.messages, QStringList());
}

TEST_F(StartupTest, StoredSessionIsReloadedAndCombined)
{
    const fs::path input = makeFolder("Invoices");
    const fs::path output = makeFolder("Combined");
    writeFile(input / "a.txt", "one\n");
    writeFile(input / "b.txt", "two\n");
    auto settings = std::make_shared<Dictionary>();
    settings->SetValue(QStringLiteral("sourceFolder"), folderValue(input));
    settings->SetValue(QStringLiteral("outputFolder"), folderValue(output));
    settings->SetValue(QStringLiteral("targetFilename"), QStringLiteral("Report"));
    seedSettings(settings);

    // The window opens only after the preferences are ready, so it sees the stored session.
    Window1* window = launch();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(box.messages, QStringList());
    ASSERT_TRUE(window->BevelButton1()->isEnabled());
    EXPECT_TRUE(window->steptext()->text().isEmpty()) << "nothing is applied before reload";
    EXPECT_EQ(window->TextField1()->text(), QStringLiteral("OutputFile"));

    QTest::mouseClick(window->BevelButton1(), Qt::LeftButton);
    EXPECT_EQ(window->TextField1()->text(), QStringLiteral("Report"));
    EXPECT_EQ(window->steptext11()->text(), QStringLiteral("Output file is *Report*. "));
    EXPECT_EQ(window->steptext()->text(), QStringLiteral("The input folder is *Invoices*."));
    EXPECT_EQ(window->steptext1()->text(), QStringLiteral("The output folder is *Combined*."));
    EXPECT_FALSE(window->BevelButton1()->isVisible());
    ASSERT_TRUE(window->PushButton3()->isEnabled());

    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    EXPECT_EQ(readFile(output / "Report.txt"), "one\ntwo\n");
    EXPECT_EQ(window->steptext111()->text(), QStringLiteral("We're done. Report created."));
    EXPECT_EQ(window->mode_status()->text(), QStringLiteral("2 files checked and combined."));
    EXPECT_EQ(box.messages, QStringList());

    const auto written = storedSettings();
    EXPECT_EQ(describeEntry(written, "sourceFolder"), folderText(input));
    EXPECT_EQ(describeEntry(written, "outputFolder"), folderText(output));
    EXPECT_EQ(describeEntry(written, "targetFilename"), "string Report");
}

TEST_F(StartupTest, FoldersChosenBeforeClosingAreKeptForTheNextLaunch)
{
    const fs::path input = makeFolder("in");
    const fs::path output = makeFolder("out");
    Window1* window = launch();
    folders.answers = {FolderItem(input), FolderItem(output)};
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    ASSERT_TRUE(window->PushButton3()->isEnabled());
    if (!tarnwick::store_edition) { // which writes at start-up, counting the launch
        EXPECT_FALSE(fs::exists(settingsFile())) << "choosing a folder writes nothing yet";
    }

    window->close();
    const auto written = storedSettings();
    EXPECT_EQ(describeEntry(written, "sourceFolder"), folderText(input));
    EXPECT_EQ(describeEntry(written, "outputFolder"), folderText(output));
    EXPECT_EQ(describeEntry(written, "targetFilename"), "absent");

    // The next launch: no name was ever stored, so there is no session to reload, but each
    // folder dialog opens where its folder was.
    endLaunch();
    window = launch();
    EXPECT_FALSE(window->BevelButton1()->isEnabled());
    folders.shown.clear();
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
    ASSERT_EQ(folders.shown.size(), 2u);
    EXPECT_EQ(folders.shown[0].initialDirectory, input.string());
    EXPECT_EQ(folders.shown[1].initialDirectory, output.string());
    EXPECT_EQ(box.messages, QStringList());
}

// The two ways a run ends: the window's close box, and Quit (which closes the window).
struct Ending
{
    const char* label;
    std::function<void(Window1*)> end;
};

class EndOfRunTest : public StartupTest, public ::testing::WithParamInterface<Ending>
{
};

TEST_P(EndOfRunTest, EventLoopEndsWithExitCodeZeroAndTheSettingsWritten)
{
    Window1* window = launch();
    ASSERT_TRUE(window->isVisible());

    bool writtenOnClose = false;
    QTimer::singleShot(0, qApp, [&] {
        GetParam().end(window);
        writtenOnClose = fs::exists(settingsFile());
        // Whatever changes after the window has closed reaches the file when the application
        // itself closes.
        fs::remove(settingsFile());
        XMLPreferences::SetPrefString(QStringLiteral("targetFilename"),
                                      QStringLiteral("AfterClose"));
    });
    QTimer safety; // never let a loop that fails to end hang the tests
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    safety.start(10000);

    EXPECT_EQ(qApp->exec(), 0);
    safety.stop();
    EXPECT_TRUE(writtenOnClose) << "the window writes the settings as it closes";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(describeEntry(storedSettings(), "targetFilename"), "string AfterClose");
    EXPECT_EQ(box.messages, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndOfRunTest,
    ::testing::Values(Ending{"closeBox", [](Window1* window) { window->close(); }},
                      Ending{"quit", [](Window1* window) { window->FileQuit()->trigger(); }}),
    testing_support::LabelParamName());

TEST_F(StartupTest, LaunchOutsideTheStoreNeitherCountsNorAsksForAReview)
{
    if constexpr (tarnwick::store_edition)
        GTEST_SKIP() << "the store edition counts its launches";
    auto settings = std::make_shared<Dictionary>();
    settings->SetValue(QStringLiteral("open_counter"), Variant(int32_t(4)));
    seedSettings(settings);

    Window1* window = launch();
    EXPECT_TRUE(otherVisibleWindows().isEmpty()) << otherVisibleWindows().join(", ").toStdString();
    window->close();
    EXPECT_EQ(describeEntry(storedSettings(), "open_counter"), "integer 4");
    EXPECT_EQ(box.messages, QStringList());
}

// The real program, idle, asked to end by the session (SIGTERM, SIGHUP) or Ctrl+C: it writes
// its settings and exits 0, as its close box would.
struct EndingSignal
{
    const char* label;
    int signal;
};

class ProgramEndingTest : public StartupTest, public ::testing::WithParamInterface<EndingSignal>
{
};

TEST_P(ProgramEndingTest, TerminationSignalEndsTheProgramInGoodOrder)
{
    const auto program = startProgram();
    // Up once its settings folder is there: it catches the signals from before it makes it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(settingsFolder()); }, 10000));
    ::kill(pid_t(program->processId()), GetParam().signal);
    ASSERT_TRUE(program->waitForFinished(10000)) << "the program did not end";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(fs::exists(settingsFile()));
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEndingTest,
                         ::testing::Values(EndingSignal{"SIGTERM", SIGTERM},
                                           EndingSignal{"SIGINT", SIGINT},
                                           EndingSignal{"SIGHUP", SIGHUP}),
                         testing_support::LabelParamName());

// --- One running copy.

// A second start hands its command line to the running copy, which brings its window to the
// front, and ends at once with exit code 0, without reading, counting or writing any setting.
TEST_F(StartupTest, SecondStartHandsOverToTheRunningCopy)
{
    Window1* window = launch(); // the running copy: this process
    ASSERT_TRUE(window->isVisible());
    QWidget elsewhere; // another window has the focus when the second start comes
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_FALSE(window->isActiveWindow());
    const std::string settingsBefore = readFile(settingsFile()); // the store edition wrote

    QStringList received;
    RunningCopy::HandOverHandler bringToFront;
    bringToFront = RunningCopy::setHandOverHandler([&](const QStringList& arguments) {
        received = arguments;
        bringToFront(arguments);
    });
    QElapsedTimer clock;
    clock.start();
    const auto second = startProgram({QStringLiteral("--some"), QStringLiteral("argument")});
    ASSERT_TRUE(second->waitForFinished(10000)) << "the second copy did not end";
    const qint64 milliseconds = clock.elapsed();
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    RecordProperty("second_start_ms", int(milliseconds));

    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received.mid(1), (QStringList{QStringLiteral("--some"), QStringLiteral("argument")}));
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window was not brought to the front";
    EXPECT_EQ(readFile(settingsFile()), settingsBefore);
    EXPECT_EQ(box.messages, QStringList());
    RunningCopy::setHandOverHandler(bringToFront);
}

// Two starts at the same moment: one becomes the running copy, the other hands over to it. In
// the store edition the launch is counted once, so the review prompt cannot come twice.
TEST_F(StartupTest, TwoStartsAtOnceLeaveOneRunningCopy)
{
    const auto first = startProgram();
    const auto second = startProgram();
    QProcess* ended = nullptr;
    QProcess* running = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (first->state() == QProcess::NotRunning)
                ended = first.get(), running = second.get();
            else if (second->state() == QProcess::NotRunning)
                ended = second.get(), running = first.get();
            return ended != nullptr;
        },
        10000))
        << "neither copy gave way";
    if (ended != nullptr) {
        EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ended->exitCode(), 0);
        EXPECT_FALSE(running->waitForFinished(500)) << "the running copy ended too";
    }
    if (tarnwick::store_edition) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return storedSettings() != nullptr; }, 5000));
        EXPECT_EQ(describeEntry(storedSettings(), "open_counter"), "integer 1");
    } else {
        EXPECT_FALSE(fs::exists(settingsFile())) << "nothing is written before the first quit";
    }
    for (const auto& program : {first.get(), second.get()}) {
        program->kill();
        program->waitForFinished(10000);
    }
}

// Where saves of a killed run left their temporary files (file systems without unnamed ones),
// the next running copy removes them before it reads the settings; other files stay.
TEST_F(StartupTest, RunningCopyRemovesWhatInterruptedSavesLeft)
{
    fs::create_directories(settingsFolder());
    const fs::path leftOver = settingsFolder() / "settings.xml.k3Q9zT";
    const fs::path backup = settingsFolder() / "settings.xml.bak";
    writeFile(leftOver, "<?xml version=\"1.0\"");
    writeFile(backup, "kept");
    for (const fs::path& file : {leftOver, backup})
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(5));

    launch();
    EXPECT_FALSE(fs::exists(leftOver));
    EXPECT_EQ(readFile(backup), "kept");
}

// A FIFO at the settings path: the program comes up with its defaults after the parse message,
// instead of waiting for a writer that never comes.
TEST_F(StartupTest, FifoAtTheSettingsPathDoesNotStopTheStart)
{
    fs::create_directories(settingsFolder());
    makeFifo(settingsFile());
    FifoUnblocker unblocker(settingsFile());

    Window1* window = launch();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->BevelButton1()->isEnabled());
    ASSERT_FALSE(box.messages.isEmpty());
    EXPECT_TRUE(
        box.messages.first().startsWith(QStringLiteral("Error Parsing the Preference File!!")))
        << box.messages.join(" | ").toStdString();
    EXPECT_FALSE(unblocker.unblocked()) << "the start waited on the FIFO";

    window->close();
    EXPECT_TRUE(fs::is_fifo(settingsFile()));
    EXPECT_FALSE(unblocker.unblocked());
}

} // namespace
