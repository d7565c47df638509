#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>
#include <QToolButton>

// Building blocks of the windows' controls: each control is a Qt widget named by its
// objectName and placed in its parent's coordinates, which never change.

// The title bar of every window of ours: its title, the window menu, minimise and close; never
// zoom or full screen. A window adds Qt::Window or Qt::Dialog.
constexpr Qt::WindowFlags kTitleBarButtons = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinimizeButtonHint |
                                             Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;

// The control named name among parent's children (at any depth) as the class Control; null
// when there is none, or it is of another class. Every accessor of a window is one call.
template <class Control> Control* findControl(const QObject* parent, const char* name)
{
    return parent->findChild<Control*>(QString::fromLatin1(name));
}

// Places a control at its place in the layout (in its parent's coordinates), and notes that
// place for scaleLayout.
void placeControl(QWidget* control, const QRect& place);

template <class Control>
Control* addControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    placeControl(control, QRect(left, top, width, height));
    return control;
}

// How much a window's layout grows on a desktop font larger than the one it was drawn for.
//
// The layouts were drawn for DejaVu Sans at 9 pt on a 96-dpi screen (what Qt takes where the
// desktop names no font), whose lines take 14 px and whose letters and digits (a-z, A-Z, 0-9)
// 468.94 px side by side. A window's font is measured the same way, in the window's own pixels;
// the larger of the two ratios, rounded up to the next hundredth, is the window's ratio, never
// below 1. So on the design font a window is exactly as laid out (and on a CJK font of the same
// size too), and with DejaVu Sans at 10, 11, 12 and 14 pt it grows by 1.09, 1.29, 1.36 and
// 1.59. A screen's high-DPI scale does not enter: it grows the pixels themselves.
//
// Every control's size, and every text size the layout gives in pixels, grows by the ratio.
// Positions grow by it too as long as the window, with what it has besides its content (a menu
// bar) and room for a title bar, fits on a 1280 x 800 screen; beyond that they grow only as far
// as the window fits, so the gaps between rows and columns give the room and every control keeps
// the size its text needs.
struct LayoutScale
{
    double size = 1.0; // sizes and text sizes
    double x = 1.0;    // horizontal positions
    double y = 1.0;    // vertical positions

    // The ratio of font's metrics to the design font's, as above: 1 for the design font or a
    // smaller one.
    static double fontRatio(const QFont& font);
    // The scale of a window drawn with a content area of design pixels, on font; besides the
    // content the window has around (a menu bar's height, say).
    static LayoutScale forWindow(const QFont& font, const QSize& design, const QSize& around = {});

    QRect place(const QRect& design) const;
    QSize content(const QSize& design) const;
};

// Moves and sizes every control that window holds (at any depth) from its place in the layout
// as scale says, and gives the text sizes set by setTextSize their scaled size. The window's own
// size is the caller's (LayoutScale::content).
void scaleLayout(QWidget* window, const LayoutScale& scale);

// The contrast between two colours as the accessibility guidelines for the web (WCAG 2)
// measure it: from 1 (the same luminance) to 21 (black on white). Alpha is ignored.
double contrastRatio(const QColor& first, const QColor& second);

// The colour of wanted's hue and saturation, nearest to it in lightness, that reaches minimum
// contrast against background, in whole 8-bit channels as it is drawn: wanted itself when it
// already does; lighter on a dark background, darker on a light one; when no lightness of the
// hue is enough, the lightest or darkest one.
QColor readableColor(const QColor& wanted, const QColor& background, double minimum);

// Draws an enabled control's text in color, a colour of the layout, or in the nearest shade of
// its hue that is readable (4.5:1) on the background the control stands on. Follows every
// palette change (a dark desktop theme, a theme switched while running). A disabled control
// keeps the style's dimmed colour. Text the layout gives as black needs no call: it takes the
// palette's text colour.
void setTextColor(QWidget* control, const QColor& color);
// Keeps a disabled control's dimmed text readable (3:1) on the background it stands on,
// following every palette change.
void keepDimmedTextReadable(QWidget* control);

void setBold(QWidget* control);
// The font's size as the layouts give it: in points of a 72-dpi screen, one pixel each, so a
// text takes the room the layout was drawn for whatever the screen's resolution. scaleLayout
// grows it with the rest of the layout.
void setTextSize(QWidget* control, int size);

// Makes a label's font smaller (down to 7) until its text fits its width on one line:
// the host's system font may be wider than the one the layout was drawn with.
void shrinkToFit(QLabel* label);
// Widens a single-line label to the right until its text fits with a space's width on either
// side, up to its parent's right edge and short of any control to its right (one that shares a
// row with it); it never becomes narrower and its text never smaller. A text too long even
// then is cut.
void growToFit(QLabel* label);

// A text for one line: each control character (a newline, a tab) becomes a space.
QString onOneLine(QString text);

// Writes a status line: pattern with its "%1" replaced by value (a name, a count). A single-line
// label too narrow for it shows value shortened in the middle with "…", so the words around it,
// the closing ones included, stay whole; control characters show as spaces. The line's tooltip
// and accessible description carry the full text. A pattern without "%1" is shown as it is
// (shortened in the middle only if it cannot fit); an empty one clears the line.
void showStatus(QLabel* line, const QString& pattern, const QString& value = {});

// A label: the palette's text colour, single-line and vertically centred unless multiline
// (then wrapped and from the top). It never takes the focus, nor a click: a press on a label
// that lies over a control reaches the control.
QLabel* addLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const QString& text = {}, bool multiline = false,
                 Qt::Alignment horizontal = Qt::AlignLeft);

// A label drawn as a link (bold, underlined, in color, at the system size) with a
// pointing-hand cursor; presses reach whoever filters its events (see linkPress). The keyboard
// reaches it with Tab, after the controls that take the focus anyway, and it shows a focus
// frame then. Call growToFit once the controls around it are built.
QLabel* addLinkLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QString& text, const QColor& color,
                     Qt::Alignment horizontal = Qt::AlignHCenter);

// Whether object is a label made by addLinkLabel.
bool isLinkLabel(const QObject* object);

// Whether event, which a link label receives, opens the link: a mouse press, or Return, Enter or
// Space while it has the focus. The further presses of a double or triple click, and a key
// held down, do not: one press opens one page. Such events are taken (true in taken), so that
// nothing else acts on them; events that are no press at all are left alone.
bool linkPress(QObject* link, QEvent* event, bool& taken);

// A bevel button: a push button that never takes the focus, its caption in the palette's
// button text colour.
QToolButton* addBevelButton(QWidget* parent, const char* name, int left, int top, int width,
                            int height, const QString& text);
