// The windows on the desktop fonts people run: at the design font every window is exactly as
// laid out (the pixel checks of the other window tests), and with a larger font each grows
// with it, so that every text has room, no control draws over another and the window still
// fits on a 1280 x 800 screen.

#include "combine/file_types1.h"
#include "identity/tarnwick.h"
#include "prefs/xml_preferences.h"
#include "tests/support/identity_keeper.h"
#include "tests/support/labelled_rows.h"
#include "tests/support/preferences_sandbox.h"
#include "tests/support/test_support.h"
#include "tests/support/text_fit.h"
#include "tests/support/windows.h"
#include "ui/controls.h"
#include "ui/file_column_dialog.h"
#include "ui/help_about.h"
#include "ui/menu_bar1.h"
#include "ui/preview_files.h"
#include "ui/review_us.h"
#include "ui/translations.h"
#include "ui/window1.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLocale>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace fs = std::filesystem;
using testing_support::DesktopFont;
using testing_support::discardWindows;
using testing_support::fitProblems;

namespace {

using testing_support::PrintTo; // the rows below print as their label

// What the window manager adds around a window, at most, and the smallest screen.
constexpr QSize kFrame(16, 48);
constexpr QSize kScreen(1280, 800);

// Prints one row of the table of texts that do not fit, for the record.
void report(const char* window, double points, const char* locale, const QStringList& problems)
{
    std::printf("[ fitting  ] %-14s %-6s %4.1f pt: %lld problem(s)\n", window, locale, points,
                static_cast<long long>(problems.size()));
}

::testing::AssertionResult fitsOnScreen(const QWidget* window)
{
    const QSize frame = window->size() + kFrame;
    if (frame.width() <= kScreen.width() && frame.height() <= kScreen.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window->objectName().toStdString() << " takes " << frame.width() << " x "
           << frame.height() << " with its frame";
}

TEST(LayoutScale, FollowsTheFontMetricsAndKeepsTheDesignFontExact)
{
    QFont font = QApplication::font();
    font.setPointSizeF(9);
    EXPECT_EQ(LayoutScale::fontRatio(font), 1.0) << "the design font";
    font.setPointSizeF(7);
    EXPECT_EQ(LayoutScale::fontRatio(font), 1.0) << "never below 1";
    // A CJK font of the design size: its lines as high, its Latin letters narrower.
    QFont cjk(QStringLiteral("WenQuanYi Micro Hei"));
    cjk.setPointSizeF(9);
    if (QFontInfo(cjk).family() == cjk.family()) {
        EXPECT_EQ(LayoutScale::fontRatio(cjk), 1.0) << "a CJK font of the design size";
    }
    double previous = 1.0;
    for (const double points : {10.0, 11.0, 12.0, 14.0}) {
        SCOPED_TRACE(points);
        font.setPointSizeF(points);
        const double ratio = LayoutScale::fontRatio(font);
        // At least the growth of the lines and of Latin text, by less than a hundredth more.
        const QString sample =
            QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
        const double grown = std::max(QFontMetrics(font).height() / 14.0,
                                      QFontMetricsF(font).horizontalAdvance(sample) / 468.9375);
        EXPECT_GE(ratio, grown);
        EXPECT_LT(ratio, grown + 0.01);
        EXPECT_GT(ratio, previous);
        previous = ratio;
    }

    // Where the window would not fit on the screen, positions grow less than sizes.
    const LayoutScale tall = LayoutScale::forWindow(font, QSize(402, 542), QSize(0, 30));
    EXPECT_EQ(tall.x, tall.size);
    EXPECT_LT(tall.y, tall.size);
    EXPECT_LE(tall.content(QSize(402, 542)).height() + 30 + kFrame.height(), kScreen.height());
    const LayoutScale wide = LayoutScale::forWindow(font, QSize(721, 367));
    EXPECT_EQ(wide.x, wide.size);
    EXPECT_EQ(wide.y, wide.size);
    // Controls that meet in the layout still meet.
    const QRect left = wide.place(QRect(14, 51, 66, 20));
    const QRect right = wide.place(QRect(80, 51, 192, 20));
    EXPECT_EQ(left.right() + 1, right.left());
}

struct FontCase
{
    const char* label;
    double points;
    const char* locale = "C"; // the user's language; C keeps the English texts
};

// Every window of the program, built on a desktop font of the case's size with the texts it
// shows in use.
class DesktopFontTest : public ::testing::TestWithParam<FontCase>,
                        protected testing_support::PreferencesSandbox
{
protected:
    void SetUp() override
    {
        FileTypes1::Initialize();
        discardWindows<Window1, HelpAbout, ReviewUs>();
        tarnwick::storeIdentity("Marrowind", "mw", "production", testing_support::editionId());
        XMLPreferences::InitPrefFile();
    }

    void TearDown() override
    {
        discardWindows<Window1, HelpAbout, ReviewUs, MenuBar1>();
        installTranslations(QLocale::c());
    }

    testing_support::MsgBoxRecorder box;
    testing_support::ScriptedChooser chooser;

private:
    testing_support::IdentityKeeper m_identity;
};

TEST_P(DesktopFontTest, EveryTextHasRoomAndTheWindowsFitOnScreen)
{
    const double points = GetParam().points;
    const DesktopFont font(points);
    const QLocale language(QString::fromLatin1(GetParam().locale));
    if (language != QLocale::c()) {
        discardWindows<MenuBar1>(); // built again, in the language
        ASSERT_TRUE(installTranslations(language));
    }

    // The main window after a combine, with every line written.
    const fs::path input = makeFolder("Invoices");
    const fs::path output = makeFolder("Combined");
    testing_support::writeFile(input / "a.txt", "a\n");
    Window1* window = Window1::instance();
    window->show();
    chooser.answers = {FolderItem(input), FolderItem(output)};
    window->PushButton1_Action();
    window->PushButton2_Action();
    window->TextField1()->setText(QStringLiteral("March"));
    window->PushButton3_Action();
    ASSERT_FALSE(window->mode_status()->text().isEmpty());
    window->BevelButton1()->setEnabled(true);
    {
        SCOPED_TRACE("main window");
        const QStringList problems = fitProblems(window);
        report("main window", points, GetParam().locale, problems);
        EXPECT_EQ(problems, QStringList());
        EXPECT_TRUE(fitsOnScreen(window));
    }

    // The progress window, while a job is at a file.
    {
        SCOPED_TRACE("progress window");
        const testing_support::SlowTools slow("30");
        testing_support::writeFile(input / "b.txt", "b\n");
        QStringList problems = {QStringLiteral("the progress window never showed")};
        QTimer::singleShot(900, window, [&] {
            auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
            if (progress == nullptr || !progress->isVisible())
                return;
            problems = fitProblems(progress);
            EXPECT_TRUE(fitsOnScreen(progress));
            progress->findChild<QPushButton*>()->click(); // Cancel
        });
        window->PushButton3_Action();
        report("progress", points, GetParam().locale, problems);
        EXPECT_EQ(problems, QStringList());
    }

    // The Options menu's dialog and preview.
    window->OptionsColumnName()->trigger();
    {
        SCOPED_TRACE("file column dialog");
        auto* dialog = window->findChild<FileColumnDialog*>(QStringLiteral("FileColumnDialog"));
        ASSERT_NE(dialog, nullptr);
        dialog->NameColumn()->setChecked(true);
        const QStringList problems = fitProblems(dialog);
        report("column name", points, GetParam().locale, problems);
        EXPECT_EQ(problems, QStringList());
        EXPECT_TRUE(fitsOnScreen(dialog));
        dialog->close();
    }
    window->OptionsPreview()->trigger();
    {
        SCOPED_TRACE("preview");
        PreviewFiles* preview = PreviewFiles::instance(window);
        ASSERT_TRUE(preview->isVisible());
        const QStringList problems = fitProblems(preview);
        report("preview", points, GetParam().locale, problems);
        EXPECT_EQ(problems, QStringList());
        EXPECT_TRUE(fitsOnScreen(preview));
        preview->close();
    }

    HelpAbout* about = HelpAbout::instance();
    about->show();
    {
        SCOPED_TRACE("About window");
        const QStringList problems = fitProblems(about);
        report("About window", points, GetParam().locale, problems);
        EXPECT_EQ(problems, QStringList());
        EXPECT_TRUE(fitsOnScreen(about));
    }

    ReviewUs* prompt = ReviewUs::instance();
    {
        SCOPED_TRACE("review prompt");
        const QStringList problems = fitProblems(prompt);
        report("review prompt", points, GetParam().locale, problems);
        EXPECT_EQ(problems, QStringList());
        EXPECT_TRUE(fitsOnScreen(prompt));
    }
    EXPECT_EQ(box.messages, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopFontTest,
                         ::testing::Values(FontCase{"pt9", 9}, FontCase{"pt10", 10},
                                           FontCase{"pt11", 11}, FontCase{"pt12", 12},
                                           FontCase{"pt14", 14}),
                         testing_support::LabelParamName());

// The translated windows too: their texts run up to a third longer than the English ones.
INSTANTIATE_TEST_SUITE_P(
    Languages, DesktopFontTest,
    ::testing::Values(FontCase{"de_pt9", 9, "de_DE"}, FontCase{"de_pt11", 11, "de_DE"},
                      FontCase{"de_pt14", 14, "de_DE"}, FontCase{"fr_pt9", 9, "fr_FR"},
                      FontCase{"fr_pt11", 11, "fr_FR"}, FontCase{"es_pt9", 9, "es_ES"},
                      FontCase{"es_pt11", 11, "es_ES"}, FontCase{"pt_BR_pt9", 9, "pt_BR"},
                      FontCase{"pt_BR_pt11", 11, "pt_BR"}, FontCase{"ja_pt9", 9, "ja_JP"},
                      FontCase{"ja_pt11", 11, "ja_JP"}, FontCase{"zh_CN_pt9", 9, "zh_CN"},
                      FontCase{"zh_CN_pt11", 11, "zh_CN"}),
    testing_support::LabelParamName());

// The checks themselves catch what they are for: a text cut at its control's edge, and a
// control drawn over another.
TEST(FitChecks, FindACutTextAndAControlDrawnOverAnother)
{
    QWidget window;
    window.resize(300, 100);
    auto* label = new QLabel(QStringLiteral("Choose Filename for Output:"), &window);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(10, 10, 60, 20);
    auto* button = new QPushButton(QStringLiteral("Combine Files"), &window);
    button->setObjectName(QStringLiteral("button"));
    button->setGeometry(150, 10, 140, 24);
    window.show();
    EXPECT_EQ(testing_support::textsThatDoNotFit(&window).size(), 1);
    EXPECT_EQ(testing_support::controlsDrawnOverOthers(&window), QStringList());

    label->resize(280, 20); // whole now, but under the button
    EXPECT_EQ(testing_support::textsThatDoNotFit(&window), QStringList());
    const QStringList over = testing_support::controlsDrawnOverOthers(&window);
    ASSERT_EQ(over.size(), 1);
    EXPECT_TRUE(over.front().startsWith(QStringLiteral("button draws over label")))
        << over.front().toStdString();
}

} // namespace
