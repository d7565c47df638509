// The About and help window: how it is built and opened, its controls and texts, where its
// links lead, how "Okay!" and the close box treat it, and its picture.

#include "ui/help_about.h"

#include "identity/tarnwick.h"
#include "platform/program_location.h"
#include "platform/show_url.h"
#include "tests/support/identity_keeper.h"
#include "tests/support/labelled_rows.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"
#include "tests/support/windows.h"
#include "ui/window1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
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
using testing_support::ShowURLRecorder;
using testing_support::TempDir;
using testing_support::textsOf;
using testing_support::topLevelWindows;

namespace {

using testing_support::PrintTo; // the rows below print as their label

const char* const kPictureName = "marrowind about window icon.png";

// Starts with the identity start-up stores and no About window; takes away every About window
// and the main window afterwards, and keeps links and message boxes from leaving the test.
class HelpAboutTest : public ::testing::Test
{
protected:
    // Stores the identity before each test builds anything, so every expected text that holds the
    // name ("Marrowind", "About Marrowind...") follows from it. Any About window left from earlier
    // is then taken away, so the first HelpAbout::instance() in a test builds a new window.
    void SetUp() override
    {
        tarnwick::storeIdentity("Marrowind", "mw", "production", editionId());
        discardWindows<HelpAbout>();
    }

    // Takes away the main window as well as every About window, so the next test's
    // Window1::instance() and HelpAbout::instance() start from nothing.
    void TearDown() override { discardWindows<HelpAbout, Window1>(); }

    // The About window as the "?" button shows it.
    HelpAbout* openedFromHelpButton()
    {
        // Opens the window through the main window's "?" button rather than HelpAbout::instance().
        // Returns nullptr unless exactly one About window is then open, so a missing window and a
        // duplicate both fail the caller's ASSERT_FALSE(isNull()).
        Window1::instance()->BevelButton2()->click();
        const std::vector<HelpAbout*> windows = topLevelWindows<HelpAbout>();
        return windows.size() == 1 ? windows.front() : nullptr;
    }

    // Records message boxes so tests can check that building, showing, pressing links or closing
    // raises none (box.messages stays empty).
    MsgBoxRecorder box;
    // Records each address handed to the link opener instead of opening it. Tests clear links.urls
    // before a press and compare afterwards, so one press must add exactly one entry.
    ShowURLRecorder links;

private:
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it is in
    // place before the storeIdentity call on the first line of SetUp.
    testing_support::IdentityKeeper m_identity;
};

// --- Window record

TEST_F(HelpAboutTest, IsBuiltHiddenAsAFixedSizeModalDialog)
{
    // instance() returns the built window without showing it. The next lines check its hidden
    // state and fixed frame before show() is called.
    HelpAbout* about = HelpAbout::instance();
    ASSERT_NE(about, nullptr);

    EXPECT_TRUE(about->isHidden()) << "the caller shows it";
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Marrowind..."));
    EXPECT_EQ(about->size(), QSize(721, 367));
    // Minimum and maximum both equal to the size is what makes the window unresizable. The same
    // 721 x 367 is checked again after show() to catch any growth on showing.
    EXPECT_EQ(about->minimumSize(), QSize(721, 367)) << "not resizable";
    EXPECT_EQ(about->maximumSize(), QSize(721, 367)) << "not resizable";
    EXPECT_EQ(about->windowModality(), Qt::ApplicationModal);
    const Qt::WindowFlags flags = about->windowFlags();
    EXPECT_EQ(about->windowType(), Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about->findChild<QMenuBar*>(), nullptr) << "no menu bar of its own";

    about->show();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->size(), QSize(721, 367));
    EXPECT_TRUE(box.messages.isEmpty());
}

// --- Controls

enum class Kind { Picture, Label, BevelButton };

// How a control's text is drawn, beyond its colour and alignment.
struct Look
{
    // Each flag is compared exactly against the control's font or QLabel::wordWrap(), so a row
    // that leaves one false also requires it to be off.
    bool bold = false;
    bool underline = false;
    bool multiline = false;
};

// Designated initializers leave the unnamed fields false. kLink is bold plus underlined, and the
// underline is what the layout test treats as "this is a link".
constexpr Look kBold = {.bold = true};
constexpr Look kWrapped = {.multiline = true};
constexpr Look kLink = {.bold = true, .underline = true};

// One expected control. The checks read the name with findChild, the geometry with mapTo and size,
// and the text, colour and look from the QLabel or QToolButton found.
struct ControlRow
{
    const char* name;
    Kind kind;
    QRect geometry;   // in the window's coordinates
    // The nullptr case is checked as a text that is not empty once trimmed. Only StaticText5 uses
    // it, because its text is not fixed.
    const char* text; // nullptr: any text but an empty one
    QRgb color;
    Qt::Alignment horizontal;
    // Rows that give no Look expect plain text with no bold, underline or word wrap.
    Look look = {};
    // A named parent is looked up in the window. Its control must be the direct parent widget,
    // while the geometry stays in the window's coordinates.
    const char* parent = nullptr; // nullptr: the window itself
};

// Colours are 0xRRGGBB values. kBlack stands for "the palette's own text colour", not literal
// black, as the colour check further down shows.
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kLinkBlue = 0x0000FF;
constexpr QRgb kGrey = 0x4C4C4C;
constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

// Shared with the rebuild test, which expects this text unchanged after the name changes, so it
// must not contain the name.
const char* const kHowText =
    "Marrowind makes it easy to combine many text/csv files into a single file.";

// clang-format off
const std::vector<ControlRow> kAboutControls = {
    {"ImageWell1", Kind::Picture, {39, 15, 160, 160}, "", kBlack, kCentre},
    {"app_title", Kind::Label, {28, 182, 182, 20}, "Marrowind", kBlack, kCentre, kBold},
    {"StaticText2", Kind::Label, {28, 208, 182, 22}, "Made with care by tarnwick.", kGrey, kCentre, kWrapped},
    {"how_text", Kind::Label, {258, 43, 426, 91}, kHowText, kBlack, kLeft, kWrapped},
    {"StaticText4", Kind::Label, {258, 20, 141, 20}, "How it Works", 0x333333, kLeft, kBold},
    {"StaticText5", Kind::Label, {28, 232, 182, 22}, nullptr, kGrey, kCentre, kWrapped},
    {"StaticText6", Kind::Label, {258, 161, 314, 21}, "Please send feedback and feature suggestions to:", kBlack, kLeft},
    {"StaticText7", Kind::Label, {258, 139, 283, 20}, "Feedback / Questions / Comments", kBlack, kLeft, kBold},
    {"StaticText8", Kind::Label, {561, 161, 153, 21}, "hi@tarnwick.example", kLinkBlue, kCentre, kLink},
    {"StaticText9", Kind::Label, {258, 186, 103, 21}, "Learn more at:", kBlack, kLeft},
    {"StaticText10", Kind::Label, {347, 186, 188, 21}, "http://www.tarnwick.example", kLinkBlue, kCentre, kLink},
    {"StaticText11", Kind::Label, {258, 325, 298, 20}, "Thank you for your kindness and support!", 0x800040, kLeft, kBold},
    {"BevelButton1", Kind::BevelButton, {654, 325, 54, 22}, "Okay!", kBlack, kCentre},
    {"StaticText91", Kind::Label, {258, 223, 443, 45}, "Join our mailing list for product updates and private betas of new products", kBlack, kLeft, kWrapped},
    {"StaticText101", Kind::Label, {283, 237, 188, 21}, "Join Mailing List", kLinkBlue, kCentre, kLink, "StaticText91"},
    {"help_review_link", Kind::Label, {258, 280, 333, 21}, "Review Marrowind on the Mac App Store", kLinkBlue, kLeft, kLink},
};
// clang-format on

TEST_F(HelpAboutTest, ControlsAreBuiltAsLaidOut)
{
    HelpAbout* about = HelpAbout::instance();
    ASSERT_NE(about, nullptr);

    for (const ControlRow& row : kAboutControls) {
        SCOPED_TRACE(row.name);
        auto* control = about->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        // Every row but the bevel button, the picture included, must be exactly a QLabel.
        // Subclasses fail because className() is compared as a string.
        const char* className = row.kind == Kind::BevelButton ? "QToolButton" : "QLabel";
        EXPECT_STREQ(control->metaObject()->className(), className);
        const QWidget* expectedParent =
            row.parent ? about->findChild<QWidget*>(QString::fromLatin1(row.parent)) : about;
        EXPECT_EQ(control->parentWidget(), expectedParent);
        // mapTo gives the position in the window even for a nested control. StaticText101 at (283,
        // 237) sits at (25, 14) inside StaticText91, which is at (258, 223).
        EXPECT_EQ(control->mapTo(about, QPoint(0, 0)), row.geometry.topLeft());
        if (row.look.underline) {
            // A link's box may have grown to the right to hold its text (see
            // LinksAreWholeAtTheSystemSize).
            EXPECT_EQ(control->height(), row.geometry.height());
            // Only the width may exceed the row's value; the height and position stay fixed.
            EXPECT_GE(control->width(), row.geometry.width());
        } else {
            EXPECT_EQ(control->size(), row.geometry.size());
        }
        // Only the links take the keyboard focus, with Tab.
        EXPECT_EQ(control->focusPolicy(), row.look.underline ? Qt::TabFocus : Qt::NoFocus);
        EXPECT_TRUE(control->isEnabled());

        // The picture row checks only its pixmap and empty text; continue skips the text, colour
        // and font checks that follow.
        if (row.kind == Kind::Picture) {
            auto* well = qobject_cast<QLabel*>(control);
            ASSERT_NE(well, nullptr);
            EXPECT_FALSE(well->pixmap().isNull());
            EXPECT_EQ(well->pixmap().size(), QSize(160, 160));
            EXPECT_TRUE(well->text().isEmpty());
            continue;
        }
        QString text;
        QColor color;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
            // Read from the Active colour group, so a control may use other colours while its
            // window is inactive.
            color = label->palette().color(QPalette::Active, QPalette::WindowText);
            EXPECT_EQ(label->wordWrap(), row.look.multiline);
            // Masked to the horizontal bits, so the vertical alignment is left free.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, row.horizontal);
            // Either selection flag being set fails, so a label stays unselectable by mouse and by
            // keyboard.
            EXPECT_FALSE(label->textInteractionFlags() &
                         (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
                << "not selectable";
        } else if (auto* button = qobject_cast<QToolButton*>(control)) {
            text = button->text();
            color = button->palette().color(QPalette::Active, QPalette::ButtonText);
            EXPECT_FALSE(button->isCheckable());
            EXPECT_EQ(button->menu(), nullptr);
            EXPECT_TRUE(button->icon().isNull());
        }
        if (row.text)
            EXPECT_EQ(text, QString::fromUtf8(row.text));
        else
            EXPECT_FALSE(text.trimmed().isEmpty());
        // Black is the palette's text colour; the other colours keep their hue (they may be
        // darker or lighter to stay readable: see the contrast tests).
        if (row.color == kBlack) {
            // A button's text colour comes from ButtonText and a label's from WindowText, each
            // compared with the window's own palette.
            EXPECT_EQ(color, about->palette().color(QPalette::Active, row.kind == Kind::BevelButton
                                                                          ? QPalette::ButtonText
                                                                          : QPalette::WindowText));
        } else {
            // Hue is within 2 degrees and saturation within 3 on Qt's 0-255 scale. For the grey
            // rows both colours are achromatic, so hslHue() is -1 on each side and the check comes
            // down to staying grey.
            EXPECT_NEAR(color.hslHue(), QColor::fromRgb(row.color).hslHue(), 2)
                << "colour " << color.name().toStdString();
            EXPECT_NEAR(color.hslSaturation(), QColor::fromRgb(row.color).hslSaturation(), 3);
        }
        EXPECT_EQ(control->font().bold(), row.look.bold);
        EXPECT_EQ(control->font().underline(), row.look.underline);
        EXPECT_FALSE(control->font().italic());
    }

    // Built in the table's order; the mailing-list link lives inside the label about it.
    QStringList order;
    // children() lists the window's children in the order they were added, so this gives the build
    // order. StaticText101 is absent because it is a child of StaticText91.
    for (const QObject* child : about->children()) {
        if (child->isWidgetType())
            order.append(child->objectName());
    }
    EXPECT_EQ(order, (QStringList{"ImageWell1", "app_title", "StaticText2", "how_text",
                                  "StaticText4", "StaticText5", "StaticText6", "StaticText7",
                                  "StaticText8", "StaticText9", "StaticText10", "StaticText11",
                                  "BevelButton1", "StaticText91", "help_review_link"}));
    // Asserted before dereferencing, since the accessor is used for its parent in the next line.
    ASSERT_NE(about->StaticText101(), nullptr);
    EXPECT_EQ(about->StaticText101()->parentWidget(), about->StaticText91());

    // The accessors find the controls of the table.
    EXPECT_EQ(about->app_title()->objectName(), QStringLiteral("app_title"));
    EXPECT_EQ(about->BevelButton1()->objectName(), QStringLiteral("BevelButton1"));
    EXPECT_EQ(about->help_review_link()->objectName(), QStringLiteral("help_review_link"));
}

// The addresses are links drawn at the system's text size, each whole on its line: a box too
// narrow has grown to the right, within the window and short of the controls beside it.
TEST_F(HelpAboutTest, LinksAreWholeAtTheSystemSize)
{
    HelpAbout* about = HelpAbout::instance();
    about->show();
    for (QLabel* link : {about->StaticText8(), about->StaticText10(), about->StaticText101(),
                         about->help_review_link()}) {
        SCOPED_TRACE(link->objectName().toStdString());
        // Both the point size and the pixel size must match the application's default for that
        // widget's class, so a link may not shrink its font to fit.
        EXPECT_EQ(link->font().pointSizeF(), QApplication::font(link).pointSizeF());
        EXPECT_EQ(link->font().pixelSize(), QApplication::font(link).pixelSize());
        // The text's full advance in the link's own font must fit the box's width, which is how
        // "whole on its line" is measured.
        EXPECT_LE(QFontMetrics(link->font()).horizontalAdvance(link->text()), link->width());
        // Built from mapTo so that StaticText101, nested in StaticText91, is also measured in
        // window coordinates.
        const QRect place(link->mapTo(about, QPoint(0, 0)), link->size());
        // QRect::right() is x + width - 1, so the last column must be at most the window's last
        // column.
        EXPECT_LE(place.right(), about->width() - 1);
        // For StaticText101 this keeps the grown box inside StaticText91 as well as inside the
        // window.
        EXPECT_LE(link->geometry().right(), link->parentWidget()->width() - 1);
        // Checks only direct siblings in the same parent. A sibling that starts further right and
        // now intersects the link means the growth covered it.
        for (const QWidget* other :
             link->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Those that stood to its right before it grew; the layout itself lets some boxes
            // overlap a little ("Please send feedback..." and the e-mail address).
            if (other != link && other->x() > link->x() &&
                other->geometry().intersects(link->geometry()))
                ADD_FAILURE() << "overlaps " << other->objectName().toStdString();
        }
    }
}

TEST_F(HelpAboutTest, TitleLabelShowsTheNameWithoutTheVersion)
{
    // The title label's own open handler adds the version, the window's open handler, which
    // runs after it, puts the name alone back.
    const QString version = QCoreApplication::applicationVersion();
    // Set before the window is built so the title label's handler sees a version, then put back at
    // once so no later test sees this one.
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    HelpAbout* about = HelpAbout::instance();
    QCoreApplication::setApplicationVersion(version);
    // The version must be gone from the label and the title, which shows that the window's handler
    // ran after the label's.
    EXPECT_EQ(about->app_title()->text(), QStringLiteral("Marrowind"));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Marrowind..."));
}

TEST_F(HelpAboutTest, ReviewLinkIsShownOnlyInTheStoreEdition)
{
    // Shown first because isVisible() is only true for a shown window. isHidden() alone would not
    // separate the two editions' expectations.
    HelpAbout* about = HelpAbout::instance();
    about->show();
    QLabel* link = about->help_review_link();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("Review Marrowind on the Mac App Store"));
    // store_edition is a compile-time constant, so each build checks only its own branch.
    if constexpr (tarnwick::store_edition) {
        EXPECT_TRUE(link->isVisible());
    } else {
        EXPECT_TRUE(link->isHidden());
        EXPECT_FALSE(link->isVisible());
    }
}

// --- Links

struct LinkRow
{
    const char* name;
    // The window's mouse-down handler for the link, called directly on a line below. It returns
    // false, which is taken as "no mouse-up wanted for this press".
    bool (HelpAbout::*handler)();
    QString address;
};

TEST_F(HelpAboutTest, LinkPressesOpenTheirAddressesAndChangeNothing)
{
    // The prefix of the tracked address. Only the action at the end differs between the
    // mailing-list and review links, and the edition id sits in the middle, so each edition
    // expects its own addresses.
    const QString site =
        QStringLiteral("http://www.tarnwick.example/click_from_app?app_id=mw&license_type=") +
        editionId() + QStringLiteral("&action=");
    std::vector<LinkRow> rows = {
        {"StaticText8", &HelpAbout::StaticText8_MouseDown,
         QStringLiteral("mailto:hi@tarnwick.example")},
        {"StaticText10", &HelpAbout::StaticText10_MouseDown,
         QStringLiteral("http://www.tarnwick.example")},
        {"StaticText101", &HelpAbout::StaticText101_MouseDown,
         site + QStringLiteral("join_mailing_list")},
    };
    // The review link is pressed only where it is shown, in the store edition.
    if constexpr (tarnwick::store_edition)
        rows.push_back({"help_review_link", &HelpAbout::help_review_link_MouseDown,
                        site + QStringLiteral("review")});

    HelpAbout* about = HelpAbout::instance();
    about->show();
    // A snapshot of the window's texts, compared at the end to show that no press changed any
    // text.
    const QMap<QString, QString> before = textsOf(about);
    for (const LinkRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* label = about->findChild<QLabel*>(QString::fromLatin1(row.name));
        ASSERT_NE(label, nullptr);

        links.urls.clear();
        // A press and release together must open the address exactly once, not once on each.
        QTest::mousePress(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
        EXPECT_EQ(links.urls, QStringList{row.address}) << "one address per press";

        links.urls.clear();
        // Calling the handler directly also opens the address once, with no mouse event, so the
        // opening is in the handler itself.
        EXPECT_FALSE((about->*row.handler)()) << "no mouse-up for the press";
        EXPECT_EQ(links.urls, QStringList{row.address});
    }
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(textsOf(about), before);
    EXPECT_EQ(topLevelWindows<HelpAbout>().size(), 1u);
    EXPECT_TRUE(box.messages.isEmpty());
}

TEST_F(HelpAboutTest, PressesOnOtherControlsOpenNothing)
{
    HelpAbout* about = HelpAbout::instance();
    about->show();
    // Every plain label and the picture get a press and release. After the loop no address may
    // have been recorded and the window must still be shown.
    for (const char* name : {"ImageWell1", "app_title", "StaticText2", "how_text", "StaticText6",
                             "StaticText9", "StaticText91", "StaticText11"}) {
        SCOPED_TRACE(name);
        auto* label = about->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        QTest::mousePress(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
    }
    EXPECT_TRUE(links.urls.isEmpty()) << links.urls.join(' ').toStdString();
    EXPECT_TRUE(about->isVisible());
}

// --- Opening, "Okay!" and the close box

struct Opener
{
    const char* label;
    // A plain function pointer; the captureless lambdas below convert to it.
    void (*open)(Window1*);
};

TEST_F(HelpAboutTest, MenuItemAndHelpButtonShowOneWindow)
{
    // ASSERT_NE inside the lambda returns only from the lambda, so a missing menu action is then
    // caught by the count check after first.open().
    const Opener menuItem{"About menu item", [](Window1* window) {
                              ASSERT_NE(window->About(), nullptr);
                              window->About()->trigger();
                          }};
    const Opener helpButton{"\"?\" button",
                            [](Window1* window) { window->BevelButton2()->click(); }};

    // Runs both orders, so the second way to open must reuse the window the first one built.
    for (const auto& [first, second] :
         {std::pair{menuItem, helpButton}, std::pair{helpButton, menuItem}}) {
        SCOPED_TRACE(std::string(first.label) + ", then " + second.label);
        // Clears the window left by the previous order, so each order starts with none.
        discardWindows<HelpAbout>();
        Window1* window = Window1::instance();

        first.open(window);
        ASSERT_EQ(topLevelWindows<HelpAbout>().size(), 1u);
        // A QPointer so that a window deleted and rebuilt by the second open would show up as null
        // or as a different pointer.
        QPointer<HelpAbout> about = topLevelWindows<HelpAbout>().front();
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Marrowind..."));

        second.open(window);
        EXPECT_EQ(topLevelWindows<HelpAbout>().size(), 1u);
        // instance() must return the very window already open rather than build another.
        EXPECT_EQ(HelpAbout::instance(), about.data());
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Marrowind..."));
    }
}

TEST_F(HelpAboutTest, ChoosingAboutInTheMenuOpensTheWindow)
{
    // trigger() stands in for the menu click; processEvents() then runs any queued work before the
    // count is taken.
    Window1::instance()->About()->trigger(); // as a click on the menu item
    QCoreApplication::processEvents();
    ASSERT_EQ(topLevelWindows<HelpAbout>().size(), 1u);
    EXPECT_TRUE(topLevelWindows<HelpAbout>().front()->isVisible());
}

TEST_F(HelpAboutTest, OkayHidesAndTheNextRequestShowsTheSameWindowAsItWas)
{
    QPointer<HelpAbout> about = openedFromHelpButton();
    ASSERT_FALSE(about.isNull());
    const QMap<QString, QString> texts = textsOf(about);
    // A pixmap's cacheKey stays the same only for the same pixmap data, so equal keys later show
    // the picture was not reloaded.
    const qint64 picture = about->ImageWell1()->pixmap().cacheKey();

    QTest::mouseClick(about->BevelButton1(), Qt::LeftButton);
    // Run before the checks, so a window disposed of because "Okay!" closed it would already be
    // null here.
    discardClosedWindows();
    ASSERT_FALSE(about.isNull()) << "\"Okay!\" keeps the window";
    EXPECT_FALSE(about->isVisible());

    // Were the open handlers run again, the texts would follow the changed name.
    tarnwick::storeIdentity("Another Name", "mw", "production", editionId());
    // Reopened through the menu after the identity change. The texts and picture must come back as
    // they were, so the hidden window is shown again without being rebuilt.
    Window1::instance()->About()->trigger();

    EXPECT_EQ(topLevelWindows<HelpAbout>().size(), 1u);
    EXPECT_EQ(HelpAbout::instance(), about.data());
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(textsOf(about), texts);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Marrowind..."));
    EXPECT_EQ(about->ImageWell1()->pixmap().cacheKey(), picture);
}

TEST_F(HelpAboutTest, CloseBoxDiscardsAndTheNextRequestBuildsAgain)
{
    QPointer<HelpAbout> first = openedFromHelpButton();
    ASSERT_FALSE(first.isNull());
    const qint64 picture = first->ImageWell1()->pixmap().cacheKey();

    // Unlike "Okay!", close() disposes of the window; the QPointer turning null is the check.
    first->close();
    discardClosedWindows();
    EXPECT_TRUE(first.isNull()) << "the close box discards the window";
    EXPECT_TRUE(topLevelWindows<HelpAbout>().empty());

    // Changed after the old window is gone. The new window's title, name label and review text
    // must follow the new name, which shows they are built from the current identity.
    tarnwick::storeIdentity("Another Name", "mw", "production", editionId());
    QPointer<HelpAbout> second = HelpAbout::instance();
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isHidden()) << "built hidden again";
    EXPECT_EQ(second->windowTitle(), QStringLiteral("About Another Name..."));
    EXPECT_EQ(second->app_title()->text(), QStringLiteral("Another Name"));
    EXPECT_EQ(second->help_review_link()->text(),
              QStringLiteral("Review Another Name on the Mac App Store"));
    // Holds no name, so it stays the same in the rebuilt window.
    EXPECT_EQ(second->how_text()->text(), QString::fromUtf8(kHowText));
    EXPECT_EQ(second->help_review_link()->isHidden(), !tarnwick::store_edition);
    // The pixmap from the first window is reused for the new one, so the picture is read once for
    // all windows.
    EXPECT_EQ(second->ImageWell1()->pixmap().cacheKey(), picture)
        << "the picture is kept, not read again";
    EXPECT_TRUE(box.messages.isEmpty());
}

// The keyboard reaches the links alone, with Tab, in their order, and opens each with Return,
// Enter or Space as a click does, with a focus frame drawn around the focused one. Nothing has
// the keyboard when the window opens, so Return presses nothing; Escape closes the window as
// its close box does.
TEST_F(HelpAboutTest, KeyboardReachesTheLinksAndEscapeCloses)
{
    QPointer<HelpAbout> about = HelpAbout::instance();
    about->show();
    about->activateWindow();
    // Waits until the window is active, so the key clicks below reach it and not another window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));

    // With nothing focused at opening, none of these keys may open a link or close the window.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(about, key);
        EXPECT_TRUE(about->isVisible());
    }
    EXPECT_EQ(links.urls, QStringList());
    // A push button that was default or auto-default would take Return, so none may be either.
    // "Okay!" is a QToolButton and is not in this list.
    for (const QPushButton* button : about->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault());

    const QString site =
        QStringLiteral("http://www.tarnwick.example/click_from_app?app_id=mw&license_type=") +
        editionId() + QStringLiteral("&action=");
    // The Tab order the keyboard must follow: e-mail, site, mailing list, then the review link in
    // the store edition.
    std::vector<std::pair<QLabel*, QString>> chain = {
        {about->StaticText8(), QStringLiteral("mailto:hi@tarnwick.example")},
        {about->StaticText10(), QStringLiteral("http://www.tarnwick.example")},
        {about->StaticText101(), site + QStringLiteral("join_mailing_list")},
    };
    if constexpr (tarnwick::store_edition)
        chain.push_back({about->help_review_link(), site + QStringLiteral("review")});
    // The second round checks that Tab wraps from the last link back to the first.
    for (int round = 0; round < 2; ++round) { // and round again
        for (const auto& [link, address] : chain) {
            // Tabs until the link has focus, presses it and checks the expected address against
            // links.urls.
            testing_support::tabToLinkAndPressIt(about, link, address, links.urls);
            ASSERT_TRUE(link->hasFocus());
            // A key held down opens the page once.
            links.urls.clear();
            QTest::keyPress(link, Qt::Key_Space);
            // The final argument marks the event as auto-repeat, as a held key sends. The expected
            // single address shows that repeats are ignored.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                             true);
            QApplication::sendEvent(link, &repeat);
            QTest::keyRelease(link, Qt::Key_Space);
            EXPECT_EQ(links.urls, QStringList{address}) << "the repeat opened it again";
        }
    }

    // Sent to whichever link holds the focus, since that widget gets the key first. It must still
    // close and dispose of the whole window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    discardClosedWindows();
    EXPECT_TRUE(about.isNull()) << "Escape closes and discards the window";
    EXPECT_TRUE(box.messages.isEmpty());
}

// Screen readers are told the links are links, named by their texts, and can press them; the
// picture has a name.
TEST_F(HelpAboutTest, ScreenReadersFindLinksThatTheyCanPress)
{
    HelpAbout* about = HelpAbout::instance();
    about->show();
    // The review link is left out, so this holds in either edition.
    for (QLabel* link : {about->StaticText8(), about->StaticText10(), about->StaticText101()}) {
        SCOPED_TRACE(link->objectName().toStdString());
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(link);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::Link);
        EXPECT_EQ(told->text(QAccessible::Name), link->text());
        links.urls.clear();
        // The press action must open exactly one address, as a click does.
        told->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(links.urls.size(), 1);
    }
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(about->ImageWell1());
    // The picture's accessible name follows the stored name.
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("Marrowind picture"));
    // The window itself is reported to screen readers as a dialog.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(about)->role(), QAccessible::Dialog);
}

// A double or triple click on a link opens its page once; two clicks apart open it twice.
TEST_F(HelpAboutTest, MultipleClickOpensTheLinkOnce)
{
    HelpAbout* about = HelpAbout::instance();
    about->show();
    QLabel* link = about->StaticText10();
    const QPointF at = link->rect().center();
    // Sends events straight to the link with chosen timestamps, so the click timing does not
    // depend on the clock.
    const auto send = [&](QEvent::Type type, ulong time) {
        QMouseEvent event(type, at, link->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(link, &event);
    };
    // The step between events is a sixth of the double-click interval. For a 400 ms interval, gap
    // is 133 and each step adds 66 ms, so the six events span 330 ms, well inside one multiple
    // click.
    const ulong gap = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) / 3;
    ulong time = 100000;
    // A triple click as Qt delivers it: press, release, double click, release, press, release.
    for (const QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
          QEvent::MouseButtonRelease, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        send(type, time);
        time += gap / 2;
    }
    EXPECT_EQ(links.urls, QStringList{QStringLiteral("http://www.tarnwick.example")});
    // Adds 6 * gap, 798 ms for a 400 ms interval. The next press then comes 864 ms after the last
    // release, past the interval, so it counts as a new click.
    time += 3 * gap * 2;
    send(QEvent::MouseButtonPress, time);
    send(QEvent::MouseButtonRelease, time + 10);
    EXPECT_EQ(links.urls.size(), 2) << "a later click opens it again";
}

// --- The picture

TEST_F(HelpAboutTest, PictureComesFromTheResourcesFolder)
{
    // The resources folder is share/marrowind under the parent of the program's own folder.
    const fs::path file = programDirectory().parent_path() / "share" / "marrowind" / kPictureName;
    ASSERT_TRUE(fs::exists(file)) << file;
    QImage onDisk(QString::fromStdString(file.string()));
    ASSERT_FALSE(onDisk.isNull());

    const QPixmap picture = HelpAbout::marrowindaboutwindowicon();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(160, 160));
    // Both are converted to one format first, so only the pixels are compared and not how each
    // image stores them.
    EXPECT_TRUE(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                onDisk.convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << "the picture is the file's";
    // A second call returns the same pixmap, so the file is read only once.
    EXPECT_EQ(HelpAbout::marrowindaboutwindowicon().cacheKey(), picture.cacheKey())
        << "kept once read";

    HelpAbout* about = HelpAbout::instance();
    // The window shows that same pixmap rather than a new copy.
    EXPECT_EQ(about->ImageWell1()->pixmap().cacheKey(), picture.cacheKey());
}

// On a high-DPI screen (here Qt's scale factor) the picture is drawn for the screen's pixels
// from its artwork, not the 160 px picture enlarged; the picture accessor still gives that one.
// The cases run this program again with the factor set.
class HelpAboutHighDpiTest : public HelpAboutTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(HelpAboutHighDpiTest, PictureIsDrawnForTheScreensPixels)
{
    // In the first run the variable is unset. The case then starts this program again with it set,
    // and only the child does the checks.
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    if (factor.isEmpty()) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        testing_support::EnvironmentOverride scale("QT_SCALE_FACTOR");
        scale.set(GetParam());
        // /proc/self/exe is the running program on Linux. The filter names this one parameterised
        // case, so the child runs only it.
        const testing_support::ProgramResult result = testing_support::runProgram(
            fs::read_symlink("/proc/self/exe").string(),
            {std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        // Exit code 0 alone would also pass if the child ran no test or skipped this one.
        // Requiring "1 test" passed rules out both.
        EXPECT_NE(result.out.find("[  PASSED  ] 1 test."), std::string::npos) << result.out;
        return;
    }
    // Where the variable is already set for a whole run, the case for the other factor skips
    // instead of failing.
    if (factor != GetParam())
        GTEST_SKIP() << "the case for another factor";
    const double ratio = factor.toDouble();
    const QPixmap kept = HelpAbout::marrowindaboutwindowicon();
    ASSERT_EQ(kept.size(), QSize(160, 160));

    HelpAbout* about = HelpAbout::instance();
    about->show();
    ASSERT_EQ(about->devicePixelRatioF(), ratio);
    const QPixmap shown = about->ImageWell1()->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    // The pixel size for the factor: 160 * 2 = 320, and 160 * 1.5 = 240.
    const int pixels = int(160 * ratio);
    ASSERT_EQ(shown.size(), QSize(pixels, pixels));
    // The size in device-independent pixels stays 160 x 160 whatever the factor.
    EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(160, 160));
    // Not the small picture enlarged, however smoothly.
    const QImage drawn = shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The drawn image must differ from the small picture scaled up fast or smoothly, so it is
    // drawn from the artwork.
    for (const Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation})
        EXPECT_NE(drawn, kept.toImage()
                             .scaled(pixels, pixels, Qt::IgnoreAspectRatio, mode)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Yet the same picture: scaled back down it is near the small one.
    const QImage back = drawn.scaled(160, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage small = kept.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int far = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            const QRgb a = back.pixel(x, y), b = small.pixel(x, y);
            // A pixel counts as far when its four channel differences add up to more than 64.
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                    std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b)) >
                64)
                ++far;
        }
    }
    // Fewer than 512 of the 25,600 pixels, 2 %, may be far.
    EXPECT_LT(far, 160 * 160 / 50) << "pixels far from the small picture's";
}

INSTANTIATE_TEST_SUITE_P(Factors, HelpAboutHighDpiTest, ::testing::Values("2", "1.5"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             // Parameter names may hold only letters, digits and underscores, so
                             // "1.5" needs a spelled-out name.
                             return std::string(row.param) == "2" ? "double" : "one_and_a_half";
                         });

// The resources folder lies beside the program's folder, so these cases run a copy of this
// program from a folder laid out for the case. The copy finds the real picture to put in place
// through kPictureSourceVariable.
const char* const kPictureSourceVariable = "MARROWIND_TEST_ABOUT_PICTURE";

// PictureThere expects the picture read and kept; the other three layouts each expect a null
// picture.
enum class Layout { PictureThere, NoResourcesFolder, NoPicture, UnreadablePicture };

struct PictureCase
{
    const char* label;
    Layout layout;
};

class HelpAboutPictureTest : public HelpAboutTest, public ::testing::WithParamInterface<PictureCase>
{
protected:
    // In the copy: the case's checks.
    void runInCopy(const fs::path& realPicture)
    {
        // In the copy, programDirectory() is the temporary bin folder, so this is the case's
        // share/marrowind, not the real one.
        const fs::path folder = programDirectory().parent_path() / "share" / "marrowind";
        const fs::path file = folder / kPictureName;

        if (GetParam().layout == Layout::PictureThere) {
            const QPixmap picture = HelpAbout::marrowindaboutwindowicon();
            ASSERT_FALSE(picture.isNull());
            // Once read, the picture no longer needs its file.
            fs::remove_all(folder);
            EXPECT_EQ(HelpAbout::marrowindaboutwindowicon().cacheKey(), picture.cacheKey());
            QPointer<HelpAbout> about = HelpAbout::instance();
            EXPECT_EQ(about->ImageWell1()->pixmap().cacheKey(), picture.cacheKey());
            // A new window built after the first is gone still shows the kept pixmap.
            about->close();
            discardClosedWindows();
            ASSERT_TRUE(about.isNull());
            EXPECT_EQ(HelpAbout::instance()->ImageWell1()->pixmap().cacheKey(), picture.cacheKey());
            return;
        }

        // Each of the three failing layouts must give a null pixmap without a message box.
        EXPECT_TRUE(HelpAbout::marrowindaboutwindowicon().isNull());
        // The window works without its picture.
        HelpAbout* about = HelpAbout::instance();
        about->show();
        EXPECT_TRUE(about->ImageWell1()->pixmap().isNull());
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Marrowind..."));
        EXPECT_EQ(about->app_title()->text(), QStringLiteral("Marrowind"));
        // A press alone opens the address here, as the handler does on mouse-down.
        QTest::mousePress(about->StaticText10(), Qt::LeftButton);
        EXPECT_EQ(links.urls, QStringList{QStringLiteral("http://www.tarnwick.example")});
        QTest::mouseClick(about->BevelButton1(), Qt::LeftButton);
        EXPECT_FALSE(about->isVisible());
        EXPECT_TRUE(box.messages.isEmpty());

        // A picture that could not be read is looked for again at the next request.
        fs::create_directories(folder);
        fs::copy_file(realPicture, file, fs::copy_options::overwrite_existing);
        const QPixmap picture = HelpAbout::marrowindaboutwindowicon();
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(160, 160));
    }
};

TEST_P(HelpAboutPictureTest, WindowShowsWhatTheResourcesFolderHolds)
{
    // Set only for the copy, so its presence means this run is the child and does the case's
    // checks.
    const QByteArray source = qgetenv(kPictureSourceVariable);
    if (!source.isEmpty()) {
        runInCopy(fs::path(source.toStdString()));
        return;
    }

    const fs::path realPicture =
        programDirectory().parent_path() / "share" / "marrowind" / kPictureName;
    ASSERT_TRUE(fs::exists(realPicture)) << realPicture;

    TempDir root;
    fs::create_directories(root / "bin");
    // bin/ui_tests inside the temporary root, so the copy's resources folder is
    // root/share/marrowind.
    const fs::path copy = root / "bin" / "ui_tests";
    fs::copy_file("/proc/self/exe", copy);
    // Adds owner read, write and execute permissions so the copy can be started.
    fs::permissions(copy, fs::perms::owner_all, fs::perm_options::add);
    const fs::path folder = root / "share" / "marrowind";
    switch (GetParam().layout) {
    case Layout::PictureThere:
        fs::create_directories(folder);
        fs::copy_file(realPicture, folder / kPictureName);
        break;
    case Layout::NoResourcesFolder:
        break;
    case Layout::NoPicture:
        fs::create_directories(folder);
        break;
    case Layout::UnreadablePicture:
        fs::create_directories(folder);
        testing_support::writeFile(folder / kPictureName, "not a picture");
        break;
    }

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Passes the real picture's path to the child, which needs it once the folder was removed or
    // left without the file.
    testing_support::EnvironmentOverride pictureSource(kPictureSourceVariable);
    pictureSource.set(realPicture.string());
    const testing_support::ProgramResult result =
        testing_support::runProgram(copy.string(), {std::string("--gtest_filter=") +
                                                    test->test_suite_name() + "." + test->name()});

    // Both checks as for the high-DPI case: the child must exit cleanly and report its one test
    // passed.
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("[  PASSED  ] 1 test."), std::string::npos) << result.out;
}

// Each case is named from its label, such as kept_once_read.
INSTANTIATE_TEST_SUITE_P(
    HelpAbout, HelpAboutPictureTest,
    ::testing::Values(PictureCase{"kept_once_read", Layout::PictureThere},
                      PictureCase{"no_resources_folder", Layout::NoResourcesFolder},
                      PictureCase{"no_picture_file", Layout::NoPicture},
                      PictureCase{"unreadable_picture_file", Layout::UnreadablePicture}),
    testing_support::LabelParamName());

} // namespace
