// The review prompt and the launch count that shows it: the prompt's window and controls, its
// links and "Okay!", and which launch of which edition asks for a review.

#include "ui/launch_count.h"
#include "ui/review_us.h"

#include "identity/tarnwick.h"
#include "platform/show_url.h"
#include "prefs/xml_dictionary.h"
#include "prefs/xml_preferences.h"
#include "tests/support/identity_keeper.h"
#include "tests/support/labelled_rows.h"
#include "tests/support/preferences_sandbox.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"
#include "tests/support/windows.h"
#include "ui/window1.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::discardClosedWindows;
using testing_support::discardWindows;
using testing_support::editionId;
using testing_support::MsgBoxRecorder;
using testing_support::readFile;
using testing_support::shownTopLevelWindows;
using testing_support::ShowURLRecorder;
using testing_support::textsOf;
using testing_support::topLevelWindows;

namespace {

using testing_support::PrintTo; // the rows below print as their label

// Builds the exact address a link click should hand to the recorder: a fixed base, the edition id
// from editionId(), then the action word. Tests compare whole strings, so siteLink("review") ends
// in "&action=review" and siteLink("join_mailing_list") ends in "&action=join_mailing_list".
QString siteLink(const QString& action)
{
    return QStringLiteral("http://www.tarnwick.example/click_from_app?app_id=mw&license_type=") +
           editionId() + QStringLiteral("&action=") + action;
}

// Label3's full text, compared as a whole in kPromptControls. Any change to the prompt's wording,
// double spaces or blank lines must be made here too, or ControlsAreBuiltAsLaidOut fails.
const QString kMessage = QStringLiteral(
    "We strive for 5 star reviews and happy customers, so would you mind taking the time to "
    "review our app on the Mac App Store? We'd sincerely appreciate it!  Support from users like "
    "you means we can continue making great products.\n"
    "\n"
    "Also, sign up for our mailing list, and be notified of product updates and betas.\n"
    "\n"
    "Finally, feel free to email us at hi@tarnwick.example.\n"
    "\n"
    "Thanks again! We won't bug you anymore. :)");

// The identity start-up stores, no review prompt and no main window; whatever the test opened
// is taken away afterwards.
class ReviewUsTest : public ::testing::Test
{
protected:
    // Runs before every test, including those of LaunchCountTest and LaunchCountForeignTest, which
    // inherit this fixture.
    void SetUp() override
    {
        // Uses the edition this build reports, so the edition id in the prompt's link addresses
        // matches what siteLink expects.
        tarnwick::storeIdentity("Marrowind", "mw", "production", editionId());
        // Leftover prompts and main windows are removed, so ReviewUs::instance() and
        // Window1::instance() build new ones and window counts start from zero.
        discardWindows<ReviewUs, Window1>();
    }

    // Also discards on the way out, so a prompt left open by a failed assertion does not reach the
    // next test.
    void TearDown() override { discardWindows<ReviewUs, Window1>(); }

    // Collects every message box raised during the test in box.messages; most tests expect it to
    // stay empty.
    MsgBoxRecorder box;
    // Collects the addresses the code asks to open in links.urls, so tests check them without
    // opening anything.
    ShowURLRecorder links;

private:
    // As the last member it is constructed after box and links, and before SetUp stores the test
    // identity. It is destroyed before them.
    testing_support::IdentityKeeper m_identity;
};

// --- The review prompt

TEST_F(ReviewUsTest, IsShownTheMomentItIsBuilt)
{
    // instance() both builds and shows the prompt; no show() call follows.
    ReviewUs* prompt = ReviewUs::instance();
    ASSERT_NE(prompt, nullptr);

    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Thanks!"));
    // 652 x 371 is the size as built. ResizingMovesAndStretchesNoControl restores this size last.
    EXPECT_EQ(prompt->size(), QSize(652, 371));
    // The 64 x 64 minimum is why a 10 x 10 resize later ends at 64 x 64.
    EXPECT_EQ(prompt->minimumSize(), QSize(64, 64));
    EXPECT_EQ(prompt->maximumSize(), QSize(32000, 32000));
    // A plain top-level window, not a dialog or tool window, and it does not block the main
    // window.
    EXPECT_EQ(prompt->windowType(), Qt::Window);
    EXPECT_EQ(prompt->windowModality(), Qt::NonModal);
    const Qt::WindowFlags flags = prompt->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    // It has close and minimize buttons but no maximize button.
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    ASSERT_NE(prompt->pleasereview(), nullptr);
    EXPECT_EQ(prompt->pleasereview()->text(), QStringLiteral("Please Review Marrowind!"));

    // Asking again while it is open gives the same window.
    EXPECT_EQ(ReviewUs::instance(), prompt);
    // Only one prompt exists among the top-level windows, so the second instance() call reused it
    // rather than building another.
    EXPECT_EQ(topLevelWindows<ReviewUs>().size(), 1u);
    EXPECT_TRUE(box.messages.isEmpty());
}

// The heading is built from the stored application name when the prompt is made. The title stays
// fixed.
TEST_F(ReviewUsTest, HeadingFollowsTheApplicationNameAndTitleDoesNot)
{
    // Stored after SetUp has discarded every prompt, so the prompt built next reads "Other".
    tarnwick::storeIdentity("Other", "mw", "production", editionId());
    ReviewUs* prompt = ReviewUs::instance();
    EXPECT_EQ(prompt->pleasereview()->text(), QStringLiteral("Please Review Other!"));
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Thanks!"));
}

// Picks the checks a row gets. Label and Link rows must be QLabels, BevelButton a QToolButton, and
// only Link rows may be wider than laid out.
enum class Kind { Label, Link, BevelButton };

// How a control's text is drawn.
struct Look
{
    // Compared with the label's font().pixelSize(). The button row leaves it at 0 because its
    // branch stops before that check.
    int textSize = 0; // in pixels; 0: the system's size
    // Compared with the label's wordWrap().
    bool multiline = false;
    // Only Label3, the message, is expected to be disabled.
    bool enabled = true;
};

// One expected control. name is its objectName for findChild, and geometry is given in the
// prompt's coordinates, as placeOf measures it.
struct PromptControl
{
    const char* name;
    Kind kind;
    QRect geometry;
    QString text;
    Look look = {};
};

// clang-format off
const std::vector<PromptControl> kPromptControls = {
    {"pleasereview", Kind::Label, {20, 21, 612, 44}, "Please Review Marrowind!", {.textSize = 36, .multiline = true}},
    {"Label3", Kind::Label, {20, 79, 612, 165}, kMessage, {.textSize = 14, .multiline = true, .enabled = false}},
    {"Label4", Kind::Link, {166, 256, 321, 38}, "Review on Mac App Store", {.textSize = 18}},
    {"Label5", Kind::Link, {197, 293, 259, 40}, "Join Mailing List", {.textSize = 18}},
    {"BevelButton1", Kind::BevelButton, {572, 335, 60, 22}, "Okay!"},
};
// clang-format on

// The control's place, in the prompt's coordinates.
QRect placeOf(const QWidget* control)
{
    // Maps the control's origin into its window and keeps its size. For example, pleasereview
    // built at (20, 21) gives QRect(20, 21, 612, 44).
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// Checks each control against its row in kPromptControls: place, focus, text, colour, font and
// alignment.
TEST_F(ReviewUsTest, ControlsAreBuiltAsLaidOut)
{
    ReviewUs* prompt = ReviewUs::instance();

    // children() keeps the order in which children were added, so this records the order the
    // controls were created.
    QStringList order;
    for (const QObject* child : prompt->children()) {
        // Children that are not widgets are skipped; only widget names are compared.
        if (child->isWidgetType())
            order.append(child->objectName());
    }
    EXPECT_EQ(order, (QStringList{"pleasereview", "Label3", "Label4", "Label5", "BevelButton1"}));

    // Any ASSERT in this loop ends the whole test, not just the current row.
    for (const PromptControl& row : kPromptControls) {
        SCOPED_TRACE(row.name);
        // findChild also searches grandchildren, so the check on the next line makes sure the
        // control sits directly on the prompt.
        auto* control = prompt->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), prompt);
        // A link's box may have grown to the right to hold its text.
        if (row.kind == Kind::Link) {
            // Top-left corner and height must match, while the width only has a lower bound:
            // Label4 may be 321 pixels wide or more.
            EXPECT_EQ(placeOf(control).topLeft(), row.geometry.topLeft());
            EXPECT_EQ(control->height(), row.geometry.height());
            EXPECT_GE(control->width(), row.geometry.width());
        } else {
            EXPECT_EQ(placeOf(control), row.geometry);
        }
        // Matches look.enabled, which is false only for Label3.
        EXPECT_EQ(control->isEnabled(), row.look.enabled);
        // Only the links take the keyboard focus, with Tab.
        EXPECT_EQ(control->focusPolicy(), row.kind == Kind::Link ? Qt::TabFocus : Qt::NoFocus);
        // No control's font is italic.
        EXPECT_FALSE(control->font().italic());

        if (row.kind == Kind::BevelButton) {
            // qobject_cast gives null when the control is not a QToolButton, and the assertion
            // then stops the test.
            auto* button = qobject_cast<QToolButton*>(control);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), row.text);
            // The button's text colour must equal the prompt's, so the button may not set a colour
            // of its own.
            EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText),
                      prompt->palette().color(QPalette::Active, QPalette::ButtonText));
            EXPECT_FALSE(button->isCheckable());
            EXPECT_EQ(button->menu(), nullptr);
            // Skips the label checks below, the pixel-size check included.
            continue;
        }

        // Every row that reaches here, links included, must be a QLabel.
        auto* label = qobject_cast<QLabel*>(control);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), row.text);
        EXPECT_EQ(label->wordWrap(), row.look.multiline);
        const bool link = row.kind == Kind::Link;
        // Masking keeps only the horizontal flags, so any vertical alignment is ignored.
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                  link ? Qt::AlignHCenter : Qt::AlignLeft);
        // The links keep their light blue's hue (darker or lighter to stay readable: see the
        // contrast tests); the other labels take the palette's text colour.
        const QColor shown = label->palette().color(QPalette::Active, QPalette::WindowText);
        if (link) {
            // A light blue with hue near 210 degrees. The 2-degree tolerance lets lightness change
            // for contrast while the colour family stays.
            EXPECT_NEAR(shown.hslHue(), QColor(0x00, 0x80, 0xFF).hslHue(), 2)
                << shown.name().toStdString();
        } else {
            // Non-link labels must use the prompt's own text colour, with no custom colour.
            EXPECT_EQ(shown, prompt->palette().color(QPalette::Active, QPalette::WindowText));
        }
        // Bold and underline together mark a link; every other label has neither.
        EXPECT_EQ(label->font().bold(), link);
        EXPECT_EQ(label->font().underline(), link);
        // Neither mouse nor keyboard selection is enabled on any label.
        EXPECT_FALSE(label->textInteractionFlags() &
                     (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));

        // Every text at its size, and each link's whole text within its box.
        EXPECT_EQ(label->font().pixelSize(), row.look.textSize);
        // The whole text, measured as one line in the label's own font, must fit the label's
        // actual width.
        if (link) {
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(row.text), label->width());
        }
    }
}

// Checks that the controls keep absolute positions: resizing the prompt must move or stretch none
// of them.
TEST_F(ReviewUsTest, ResizingMovesAndStretchesNoControl)
{
    ReviewUs* prompt = ReviewUs::instance();
    // Places as built, keyed by object name, before any resize.
    QMap<QString, QRect> places; // as built
    for (const PromptControl& row : kPromptControls) {
        const QWidget* control = prompt->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        places.insert(control->objectName(), placeOf(control));
    }
    // 10 x 10 is below the minimum, 1200 x 800 is well above the built size, and 652 x 371 is the
    // built size.
    for (const QSize& size : {QSize(64, 64), QSize(10, 10), QSize(1200, 800), QSize(652, 371)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        prompt->resize(size);
        // expandedTo applies the minimum: 10 x 10 becomes 64 x 64, and the other sizes stay as
        // asked.
        EXPECT_EQ(prompt->size(), size.expandedTo(QSize(64, 64)));
        for (const PromptControl& row : kPromptControls) {
            const QWidget* control = prompt->findChild<QWidget*>(QString::fromLatin1(row.name));
            // Each control keeps the place it was built at, whatever the window's size.
            EXPECT_EQ(placeOf(control), places.value(control->objectName())) << row.name;
        }
    }
    // Resizing never hides the prompt.
    EXPECT_TRUE(prompt->isVisible());
}

// Clicking a link opens its address, and the prompt stays open and unchanged.
TEST_F(ReviewUsTest, LinksOpenTheirPagesAndLeaveThePromptAsItIs)
{
    ReviewUs* prompt = ReviewUs::instance();
    // Snapshot of every text, compared at the end to show clicks change none.
    const QMap<QString, QString> before = textsOf(prompt);

    // A press followed by a release records exactly one address.
    QTest::mousePress(prompt->Label4(), Qt::LeftButton);
    QTest::mouseRelease(prompt->Label4(), Qt::LeftButton);
    EXPECT_EQ(links.urls, QStringList{siteLink("review")});

    links.urls.clear();
    // Press, release, press records two addresses, so each press opens the link and a release adds
    // nothing.
    QTest::mousePress(prompt->Label5(), Qt::LeftButton);
    QTest::mouseRelease(prompt->Label5(), Qt::LeftButton);
    QTest::mousePress(prompt->Label5(), Qt::LeftButton);
    EXPECT_EQ(links.urls,
              (QStringList{siteLink("join_mailing_list"), siteLink("join_mailing_list")}));

    // Calls the press handlers directly. Each opens its link and returns false.
    links.urls.clear();
    EXPECT_FALSE(prompt->Label4_MouseDown()) << "no mouse-up for the press";
    EXPECT_FALSE(prompt->Label5_MouseDown()) << "no mouse-up for the press";
    EXPECT_EQ(links.urls, (QStringList{siteLink("review"), siteLink("join_mailing_list")}));

    // The message and the heading are no links.
    links.urls.clear();
    // Presses on the message and the heading must record nothing.
    QTest::mousePress(prompt->Label3(), Qt::LeftButton);
    QTest::mousePress(prompt->pleasereview(), Qt::LeftButton);
    EXPECT_TRUE(links.urls.isEmpty());

    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(topLevelWindows<ReviewUs>().size(), 1u);
    // The label texts must be unchanged after all the clicks.
    EXPECT_EQ(textsOf(prompt), before);
}

// A named way of closing the prompt. The capture-less lambdas below convert to the function
// pointer.
struct Closing
{
    // Shown through SCOPED_TRACE to say which way failed.
    const char* label;
    void (*close)(ReviewUs*);
};

TEST_F(ReviewUsTest, OkayAndTheCloseBoxDiscardThePrompt)
{
    // Both ways must remove the prompt entirely, and a later instance() must build a new one.
    const Closing closings[] = {
        {"Okay!",
         [](ReviewUs* prompt) { QTest::mouseClick(prompt->BevelButton1(), Qt::LeftButton); }},
        {"close box", [](ReviewUs* prompt) { prompt->close(); }},
    };
    // Each round starts with no prompt, because the previous round deletes its new one at the end.
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.label);
        // A QPointer becomes null when the prompt is deleted, which the check after discarding
        // relies on.
        QPointer<ReviewUs> prompt = ReviewUs::instance();
        ASSERT_FALSE(prompt.isNull());

        // Closing alone must not delete the prompt; the check after discarding relies on that.
        closing.close(prompt);
        // Holds whether the prompt is still there but hidden or already gone.
        EXPECT_FALSE(prompt && prompt->isVisible());
        // Deletes the closed prompt.
        discardClosedWindows();
        EXPECT_TRUE(prompt.isNull()) << "closed and discarded";
        EXPECT_TRUE(topLevelWindows<ReviewUs>().empty());

        // instance() must build a fresh, visible prompt once the old one is gone.
        QPointer<ReviewUs> next = ReviewUs::instance();
        ASSERT_FALSE(next.isNull());
        EXPECT_TRUE(next->isVisible());
        EXPECT_EQ(next->pleasereview()->text(), QStringLiteral("Please Review Marrowind!"));
        EXPECT_EQ(topLevelWindows<ReviewUs>().size(), 1u);
        // Deleted directly so the next round starts with no prompt; TearDown would otherwise
        // discard it.
        delete next;
    }
    EXPECT_TRUE(links.urls.isEmpty());
    EXPECT_TRUE(box.messages.isEmpty());
}

// Screen readers find the prompt as a window (not a filler) and its links as links.
TEST_F(ReviewUsTest, ScreenReadersFindAWindowWithLinks)
{
    // Checks what the accessibility interfaces report for the prompt and its links.
    ReviewUs* prompt = ReviewUs::instance();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(prompt);
    EXPECT_EQ(window->role(), QAccessible::Window);
    // The window's accessible name is its title.
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Thanks!"));
    for (QLabel* link : {prompt->Label4(), prompt->Label5()}) {
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(link);
        EXPECT_EQ(told->role(), QAccessible::Link);
        // Each link's accessible name is its visible text.
        EXPECT_EQ(told->text(QAccessible::Name), link->text());
    }
}

// The keyboard reaches the two links alone, with Tab, and opens each with Return, Enter or
// Space as a click does. Nothing has the keyboard when the prompt opens, so Return presses
// nothing; Escape closes the prompt as its close box does.
TEST_F(ReviewUsTest, KeyboardReachesTheLinksAndEscapeCloses)
{
    // A QPointer because Escape deletes the prompt, and the final check needs null afterwards.
    QPointer<ReviewUs> prompt = ReviewUs::instance();
    // The prompt must be the active window before any key event is sent to it.
    prompt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(prompt));
    // With no control holding the keyboard, none of these keys should open a link or close the
    // prompt.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(prompt, key);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(links.urls.isEmpty());

    // Label4 appears a second time to show that Tab cycles through the two links alone and comes
    // back round.
    const std::pair<QLabel*, QString> chain[] = {
        {prompt->Label4(), siteLink("review")},
        {prompt->Label5(), siteLink("join_mailing_list")},
        {prompt->Label4(), siteLink("review")}, // round again
    };
    for (const auto& [link, address] : chain) {
        // Tabs to the link, presses it, and checks that its address is recorded.
        testing_support::tabToLinkAndPressIt(prompt, link, address, links.urls);
        ASSERT_TRUE(link->hasFocus());
    }

    // Escape is sent to the focused link and closes the whole prompt.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    discardClosedWindows();
    EXPECT_TRUE(prompt.isNull()) << "Escape closes and discards the prompt";
}

// --- The launch count

QString typeMessage(const QString& key)
{
    // The text expected when a stored key holds a value of a different type than asked for.
    return QStringLiteral("Preferences Error!\n\nThis Key does not match the assigned Type!\n"
                          "Key: ") +
           key;
}

// The text expected when the preferences are used before InitPrefFile() has run.
const QString kNotInitializedMessage =
    QStringLiteral("Error Creating Preferences File!!!\n\n"
                   "You must call InitPrefFile() to initialize the preferences first!");

// Launches of the program as far as the launch count is concerned: the preferences opened from
// a fresh application-data folder, the main window built (hidden) and its review label hidden,
// so that showing it can be seen.
class LaunchCountTest : public ReviewUsTest, protected testing_support::PreferencesSandbox
{
protected:
    // One launch: the preferences read afresh from the file, then the count.
    void launch()
    {
        // Clearing the in-memory preferences first makes InitPrefFile read only what the file
        // holds.
        resetPreferences();
        XMLPreferences::InitPrefFile();
        // Builds the main window if it does not exist yet, then hides the review label so that
        // LaunchCount showing it can be detected.
        Window1::instance()->review_link()->setVisible(false);
        // Counts the launch. The tests below check what it stored and whether the prompt was
        // shown.
        LaunchCount();
    }

    // Settings stored by an earlier run.
    template <class Store> void storeEarlierSettings(Store store)
    {
        // Opens the preferences fresh, lets store set its keys, writes them to the file, then
        // clears memory again.
        resetPreferences();
        XMLPreferences::InitPrefFile();
        store();
        XMLPreferences::WritePrefFile();
        // So the next launch sees only what the file holds.
        resetPreferences();
        ASSERT_TRUE(fs::exists(settingsFile()));
        // Storing the earlier settings must itself raise no message.
        ASSERT_EQ(box.messages, QStringList());
    }

    // What the settings file holds under key: "no file", "unreadable", or as describeEntry
    // tells it ("absent", "integer 4", "string x", "true", ...).
    std::string storedInFile(const QString& key) const
    {
        // Lets tests tell a missing file apart from a key missing inside it.
        if (!fs::exists(settingsFile()))
            return "no file";
        const auto settings = storedSettings();
        // storedSettings() gave nothing, so the file could not be read.
        if (!settings)
            return "unreadable";
        return testing_support::describeEntry(settings, key);
    }

    // Uses isHidden rather than isVisible because the main window itself is hidden, which would
    // make isVisible false even after the label is shown.
    bool reviewLabelShown() const { return !Window1::instance()->review_link()->isHidden(); }

    // Dismisses a shown prompt as the user would.
    static void pressOkay(ReviewUs* prompt)
    {
        // Clicks Okay and discards the closed prompt, so later launches start with none open.
        QTest::mouseClick(prompt->BevelButton1(), Qt::LeftButton);
        discardClosedWindows();
    }
};

// Runs seven launches in a row and checks which one asks for a review.
TEST_F(LaunchCountTest, OnlyTheFifthLaunchOfTheStoreEditionAsksForAReview)
{
    // In the store edition the stored count runs 1 to 7 and only launch 5 shows the prompt. Both
    // branches are compiled, but only the one for this edition runs.
    for (int launchNumber = 1; launchNumber <= 7; ++launchNumber) {
        SCOPED_TRACE("launch " + std::to_string(launchNumber));
        launch();
        const std::vector<ReviewUs*> shown = shownTopLevelWindows<ReviewUs>();
        if constexpr (tarnwick::store_edition) {
            // The count is written to the file on every launch, not just kept in memory.
            EXPECT_EQ(storedInFile("open_counter"), "integer " + std::to_string(launchNumber));
            const bool fifth = launchNumber == 5;
            ASSERT_EQ(shown.size(), fifth ? 1u : 0u);
            EXPECT_EQ(reviewLabelShown(), fifth);
            if (fifth) {
                EXPECT_EQ(shown.front()->pleasereview()->text(),
                          QStringLiteral("Please Review Marrowind!"));
                // Dismissed so that launches 6 and 7 start with no prompt open.
                pressOkay(shown.front());
            }
        } else {
            // Outside the store nothing is counted: not even the settings file appears.
            EXPECT_FALSE(fs::exists(settingsFile()));
            // Outside the store edition no launch shows the prompt.
            EXPECT_TRUE(shown.empty());
            EXPECT_FALSE(reviewLabelShown());
        }
        EXPECT_EQ(box.messages, QStringList());
    }
    // No link is opened by counting launches.
    EXPECT_TRUE(links.urls.isEmpty());
}

// A count of 4 from an earlier run makes this launch the fifth.
TEST_F(LaunchCountTest, CountFromAnEarlierRunIsCarriedOnAndOtherSettingsKept)
{
    // Runs inside storeEarlierSettings, between opening the preferences and writing the file.
    storeEarlierSettings([] {
        XMLPreferences::SetPrefString("targetFilename", "Report");
        XMLPreferences::SetPrefInteger("open_counter", 4);
    });
    // Kept to show that other editions leave the file byte for byte as it was.
    const std::string before = readFile(settingsFile());

    launch();

    if constexpr (tarnwick::store_edition) {
        // The count advances to 5 while the other stored key survives the rewrite.
        EXPECT_EQ(storedInFile("open_counter"), "integer 5");
        EXPECT_EQ(storedInFile("targetFilename"), "string Report");
        // The in-memory value matches the file.
        EXPECT_EQ(XMLPreferences::GetPrefInteger("open_counter", 0), 5);
        EXPECT_EQ(shownTopLevelWindows<ReviewUs>().size(), 1u);
        EXPECT_TRUE(reviewLabelShown());
    } else {
        EXPECT_EQ(readFile(settingsFile()), before) << "the file is not written";
        EXPECT_TRUE(shownTopLevelWindows<ReviewUs>().empty());
        EXPECT_FALSE(reviewLabelShown());
    }
    EXPECT_EQ(box.messages, QStringList());
}

// One wrong kind of counter: label names the test case, store writes the counter, and inFile is
// what storedInFile must report on every launch.
struct ForeignCounter
{
    const char* label;
    void (*store)();
    std::string inFile;
};

// Runs the launch-count fixture once for each ForeignCounter value below.
class LaunchCountForeignTest : public LaunchCountTest,
                               public ::testing::WithParamInterface<ForeignCounter>
{
};

// A counter stored with the wrong type is reported and never changed or advanced.
TEST_P(LaunchCountForeignTest, CounterOfAnotherKindIsReportedAndNeverAdvances)
{
    const ForeignCounter& counter = GetParam();
    // The wrong-type counter is written to the file before the first launch.
    storeEarlierSettings(counter.store);
    const std::string before = readFile(settingsFile());

    for (int launchNumber = 1; launchNumber <= 5; ++launchNumber) {
        SCOPED_TRACE("launch " + std::to_string(launchNumber));
        // Cleared each launch, so the check below counts only that launch's messages.
        box.messages.clear();
        launch();
        if constexpr (tarnwick::store_edition) {
            // Reported when read and again when stored; the value stays as it was.
            EXPECT_EQ(box.messages, QStringList(2, typeMessage("open_counter")));
        } else {
            EXPECT_EQ(box.messages, QStringList());
            EXPECT_EQ(readFile(settingsFile()), before) << "the file is not written";
        }
        // After five launches the file still reports the foreign value.
        EXPECT_EQ(storedInFile("open_counter"), counter.inFile);
        EXPECT_TRUE(shownTopLevelWindows<ReviewUs>().empty());
        EXPECT_FALSE(reviewLabelShown());
    }
}

// The "4" case shows that text which looks like a number is still not read as an integer.
INSTANTIATE_TEST_SUITE_P(
    LaunchCount, LaunchCountForeignTest,
    ::testing::Values(
        ForeignCounter{"text", [] { XMLPreferences::SetPrefString("open_counter", "five"); },
                       "string five"},
        ForeignCounter{"text_of_a_number",
                       [] { XMLPreferences::SetPrefString("open_counter", "4"); }, "string 4"},
        ForeignCounter{"boolean", [] { XMLPreferences::SetPrefBoolean("open_counter", true); },
                       "true"}),
    testing_support::LabelParamName());

// LaunchCount is called directly, without InitPrefFile having run.
TEST_F(LaunchCountTest, WithoutOpenedPreferences)
{
    // The main window is built with its review label hidden, as launch() does.
    Window1::instance()->review_link()->setVisible(false);
    // Counts with the preferences never opened.
    LaunchCount();

    if constexpr (tarnwick::store_edition) {
        // The read, the store and the write are each refused with the service's message.
        EXPECT_EQ(box.messages, QStringList(3, kNotInitializedMessage));
    } else {
        // Outside the store no preference is asked for at all.
        EXPECT_EQ(box.messages, QStringList());
    }
    // A refused write creates no settings file.
    EXPECT_FALSE(fs::exists(settingsFile()));
    EXPECT_TRUE(shownTopLevelWindows<ReviewUs>().empty());
    // Neither the prompt nor the review label appears.
    EXPECT_FALSE(reviewLabelShown());
}

} // namespace
