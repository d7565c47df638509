// Readable on any theme: the shades that keep coloured text readable, and the contrast of every
// text of the three windows as drawn, measured in a rendered picture of each window under a
// light and a dark palette, and after switching from one to the other while they are open.

#include "ui/controls.h"

#include "identity/tarnwick.h"
#include "prefs/xml_preferences.h"
#include "tests/support/identity_keeper.h"
#include "tests/support/labelled_rows.h"
#include "tests/support/preferences_sandbox.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"
#include "tests/support/windows.h"
#include "ui/help_about.h"
#include "ui/review_us.h"
#include "ui/window1.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::PrintTo; // the rows below print as their label

std::string hex(const QColor& color)
{
    return color.name().toStdString();
}

// --- Shades

struct ShadeCase
{
    const char* label;
    QColor wanted;
    QColor background;
    double minimum;
    int direction; // 0: wanted itself, 1: lighter, -1: darker
};

TEST(ReadableColor, KeepsTheHueAndMovesOnlyAsFarAsNeeded)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0, 1e-9);

    const QColor light(0xEF, 0xEF, 0xEF);
    const QColor dark(0x35, 0x35, 0x35);
    const ShadeCase cases[] = {
        {"blue link, light", QColor(0x00, 0x00, 0xFF), light, 4.5, 0},
        {"green status, light", QColor(0x00, 0x80, 0x40), light, 4.5, -1},
        {"green status, white", QColor(0x00, 0x80, 0x40), Qt::white, 4.5, 0},
        {"green status, dark", QColor(0x00, 0x80, 0x40), dark, 4.5, 1},
        {"blue link, dark", QColor(0x00, 0x00, 0xFF), dark, 4.5, 1},
        {"grey, dark", QColor(0x4C, 0x4C, 0x4C), dark, 4.5, 1},
        {"purple, black", QColor(0x80, 0x00, 0x40), Qt::black, 4.5, 1},
        {"dimmed, light", QColor(0xBE, 0xBE, 0xBE), light, 3.0, -1},
    };
    for (const ShadeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QColor shade = readableColor(c.wanted, c.background, c.minimum);
        EXPECT_GE(contrastRatio(shade, c.background), c.minimum) << hex(shade);
        EXPECT_EQ(shade.hslHue(), c.wanted.hslHue()) << hex(shade);
        if (c.direction == 0) {
            EXPECT_EQ(shade, c.wanted);
            continue;
        }
        EXPECT_EQ(shade.lightness() > c.wanted.lightness(), c.direction > 0) << hex(shade);
        // The nearest such shade: a little less far would not do.
        const QColor lessFar = QColor::fromHslF(shade.hslHueF(), shade.hslSaturationF(),
                                                shade.lightnessF() - c.direction * 3.0f / 255.0f);
        EXPECT_LT(contrastRatio(lessFar, c.background), c.minimum) << hex(lessFar);
    }
    // Where no shade of the hue is enough, the furthest one.
    EXPECT_EQ(readableColor(QColor(0x80, 0x80, 0x80), QColor(0x70, 0x70, 0x70), 21.0),
              QColor(Qt::white));
    EXPECT_EQ(readableColor(QColor(0x80, 0x80, 0x80), QColor(0x90, 0x90, 0x90), 21.0),
              QColor(Qt::black));
}

// --- The windows as drawn

QPalette lightPalette()
{
    return QApplication::style()->standardPalette();
}

// A dark desktop theme, as dark themes set it.
QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35);
    const QColor dimmed(0x7F, 0x7F, 0x7F);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x2A, 0x82, 0xDA));
    palette.setColor(QPalette::PlaceholderText, dimmed);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

struct Theme
{
    const char* label;
    std::function<QPalette()> palette;
    bool switchedWhileOpen; // the windows were built under the other palette
};

// How a label's text stands out in a picture of its window: the colour that covers most of
// its box is the background; the pixel of its laid-out text that differs most from it is the
// text's own colour (the edges of letters blend the two).
struct Measured
{
    QColor text;
    QColor background;
    double contrast = 0;
};

Measured measure(const QImage& picture, const QWidget* window, const QLabel* label)
{
    const QRect box(label->mapTo(window, QPoint(0, 0)), label->size());
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[picture.pixel(x, y) & 0xFFFFFF];
    }
    Measured measured;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            measured.background = QColor::fromRgb(it.key());
        }
    }
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect text = label->fontMetrics()
                           .boundingRect(label->contentsRect(), flags, label->text())
                           .translated(box.topLeft())
                           .intersected(box);
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            const QColor pixel = QColor::fromRgb(picture.pixel(x, y) & 0xFFFFFF);
            const double contrast = contrastRatio(pixel, measured.background);
            if (contrast > measured.contrast) {
                measured.contrast = contrast;
                measured.text = pixel;
            }
        }
    }
    return measured;
}

// What each text of the layout must reach, and the colour it was given (nullptr: black, the
// palette's text colour).
struct TextRule
{
    const char* name;
    const char* layoutColor = nullptr;
    double minimum = 4.5;
};

const std::vector<TextRule> kMainWindowColours = {
    {"steptext", "#008040"},    {"steptext1", "#008040"},   {"steptext11", "#008040"},
    {"steptext111", "#008040"}, {"mode_status", "#008080"},
};
const std::vector<TextRule> kAboutColours = {
    {"StaticText2", "#4C4C4C"},   {"StaticText4", "#333333"},      {"StaticText5", "#4C4C4C"},
    {"StaticText8", "#0000FF"},   {"StaticText10", "#0000FF"},     {"StaticText11", "#800040"},
    {"StaticText101", "#0000FF"}, {"help_review_link", "#0000FF"},
};
const std::vector<TextRule> kReviewColours = {
    {"Label3", nullptr, 3.0}, // the dimmed message
    {"Label4", "#0080FF"},
    {"Label5", "#0080FF"},
};

class ThemeContrastTest : public ::testing::TestWithParam<Theme>,
                          protected testing_support::PreferencesSandbox
{
protected:
    void SetUp() override
    {
        m_original = QApplication::palette();
        tarnwick::storeIdentity("Marrowind", "mw", "production", testing_support::editionId());
        XMLPreferences::InitPrefFile();
        const Theme& theme = GetParam();
        QApplication::setPalette(theme.switchedWhileOpen ? lightPalette() : theme.palette());
    }

    void TearDown() override
    {
        testing_support::discardWindows<Window1, HelpAbout, ReviewUs>();
        QApplication::setPalette(m_original);
    }

    // Every label with a text in window, as drawn under the theme: black ones at least 4.5:1,
    // coloured ones as their rule says and in their own hue.
    void expectReadable(QWidget* window, const std::vector<TextRule>& coloured)
    {
        const QImage picture = window->grab().toImage();
        const QColor background = window->palette().color(QPalette::Window);
        const QColor normalText = window->palette().color(QPalette::WindowText);
        QStringList measuredNames;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->isVisible())
                continue;
            SCOPED_TRACE(label->objectName().toStdString());
            TextRule rule{"", nullptr, 4.5};
            for (const TextRule& r : coloured) {
                if (label->objectName() == QLatin1String(r.name))
                    rule = r;
            }
            const Measured measured = measure(picture, window, label);
            measuredNames << label->objectName();
            EXPECT_EQ(measured.background, background) << hex(measured.background);
            EXPECT_GE(measured.contrast, rule.minimum)
                << hex(measured.text) << " on " << hex(measured.background);
            if (rule.layoutColor != nullptr) {
                const QColor layout(QString::fromLatin1(rule.layoutColor));
                EXPECT_NEAR(measured.text.hslHue(), layout.hslHue(), 4) << hex(measured.text);
            } else if (label->isEnabled()) {
                EXPECT_EQ(measured.text, normalText) << hex(measured.text);
            } else {
                // Dimmed: readable, yet fainter than the enabled text.
                EXPECT_LT(measured.contrast, contrastRatio(normalText, background));
            }
        }
        // Every coloured text was there to be measured (the review link only in the store
        // edition).
        for (const TextRule& rule : coloured) {
            const bool hidden =
                rule.name == std::string("help_review_link") && !tarnwick::store_edition;
            EXPECT_EQ(measuredNames.contains(QLatin1String(rule.name)), !hidden) << rule.name;
        }
    }

    // Builds the windows with every text in place, shows them and applies the theme.
    void openWindows()
    {
        Window1* main = Window1::instance();
        main->show();
        main->steptext()->setText(QStringLiteral("The input folder is *Invoices*."));
        main->steptext1()->setText(QStringLiteral("The output folder is *Combined*."));
        main->steptext11()->setText(QStringLiteral("Output file is *March*. "));
        main->steptext111()->setText(QStringLiteral("We're done. March created."));
        main->mode_status()->setText(QStringLiteral("12 files checked and combined."));
        HelpAbout::instance()->show();
        ReviewUs::instance();
        if (GetParam().switchedWhileOpen)
            QApplication::setPalette(GetParam().palette());
        QCoreApplication::processEvents();
    }

    testing_support::MsgBoxRecorder box;

private:
    QPalette m_original;
    testing_support::IdentityKeeper m_identity;
};

TEST_P(ThemeContrastTest, EveryTextIsReadable)
{
    openWindows();
    {
        SCOPED_TRACE("main window");
        expectReadable(Window1::instance(), kMainWindowColours);
    }
    {
        SCOPED_TRACE("About window");
        expectReadable(HelpAbout::instance(), kAboutColours);
    }
    {
        SCOPED_TRACE("review prompt");
        expectReadable(ReviewUs::instance(), kReviewColours);
    }
    EXPECT_EQ(box.messages, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeContrastTest,
                         ::testing::Values(Theme{"light", lightPalette, false},
                                           Theme{"dark", darkPalette, false},
                                           Theme{"darkWhileOpen", darkPalette, true}),
                         testing_support::LabelParamName());

} // namespace
