#pragma once

#include <QColor>
#include <QLabel>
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

template <class Control>
Control* addControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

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
// text takes the room the layout was drawn for whatever the screen's resolution.
void setTextSize(QWidget* control, int size);

// Makes a label's font smaller (down to 7) until its text fits its width on one line:
// the host's system font may be wider than the one the layout was drawn with.
void shrinkToFit(QLabel* label);
// Widens a single-line label to the right until its text fits with a space's width on either
// side, up to its parent's right edge and short of any control to its right (one that shares a
// row with it); it never becomes narrower and its text never smaller. A text too long even
// then is cut.
void growToFit(QLabel* label);

// A label: the palette's text colour, single-line and vertically centred unless multiline
// (then wrapped and from the top). It never takes the focus, nor a click: a press on a label
// that lies over a control reaches the control.
QLabel* addLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const QString& text = {}, bool multiline = false,
                 Qt::Alignment horizontal = Qt::AlignLeft);

// A label drawn as a link (bold, underlined, in color, at the system size) with a
// pointing-hand cursor; presses reach whoever filters its events. Call growToFit once the
// controls around it are built.
QLabel* addLinkLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QString& text, const QColor& color,
                     Qt::Alignment horizontal = Qt::AlignHCenter);

// A bevel button: a push button that never takes the focus, its caption in the palette's
// button text colour.
QToolButton* addBevelButton(QWidget* parent, const char* name, int left, int top, int width,
                            int height, const QString& text);
