#pragma once

// Whether a window's texts can be read whole: each text has room in its control, and no
// control draws over another. For the window tests; they may run it on any desktop font and
// under any translation (DesktopFont, LoadedTranslation).

#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace testing_support {

// The texts of window's shown labels, buttons and pop-up menus that have no room, measured with
// QFontMetrics in each control's own font against the room its style gives the text: one line
// each, such as "StaticText6: 215 x 18 px of text in 205 x 20". A label that wraps may take
// several lines, as long as they all fit. Empty when every text fits.
QStringList textsThatDoNotFit(const QWidget* window);

// Which shown controls of window draw over one another, found in pixels: each control is drawn
// alone, without its background or children, and no pixel may be drawn by two of them; nor may
// a control that shows a text stand partly outside its parent. Such as "StaticText6 draws over
// StaticText8 (12 px)". Empty when none does.
QStringList controlsDrawnOverOthers(const QWidget* window);

// Both of the above.
QStringList fitProblems(const QWidget* window);

// While it lives, the application's font is its own font at points (the way a desktop's font
// setting reaches the program); windows built meanwhile take it.
class DesktopFont
{
public:
    explicit DesktopFont(double points);
    ~DesktopFont();
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

private:
    QFont m_previous;
};

// While it lives, the translation in qmFile is installed and locale is the default locale, so
// that windows built meanwhile show their translated texts. loaded() tells whether the file
// could be read.
class LoadedTranslation
{
public:
    LoadedTranslation(const QString& qmFile, const QLocale& locale);
    ~LoadedTranslation();
    LoadedTranslation(const LoadedTranslation&) = delete;
    LoadedTranslation& operator=(const LoadedTranslation&) = delete;

    bool loaded() const { return m_loaded; }

private:
    std::unique_ptr<QTranslator> m_translator;
    QLocale m_previousLocale;
    bool m_loaded = false;
};

} // namespace testing_support
