#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QToolButton>

// Building blocks of the windows' controls: each control is a Qt widget named by its
// objectName and placed in its parent's coordinates, which never change.

template <class Control>
Control* addControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// The text colour of an enabled control; a disabled one keeps the style's dimmed colour.
void setTextColor(QWidget* control, const QColor& color);
void setBold(QWidget* control);
// The font's size as the layouts give it: in points of a 72-dpi screen, one pixel each, so a
// text takes the room the layout was drawn for whatever the screen's resolution.
void setTextSize(QWidget* control, int size);

// Makes a label's font smaller (down to 7) until its text fits its width on one line:
// the host's system font may be wider than the one the layout was drawn with.
void shrinkToFit(QLabel* label);

// A label: black text, single-line and vertically centred unless multiline (then wrapped and
// from the top). It never takes the focus, nor a click: a press on a label that lies over a
// control reaches the control.
QLabel* addLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const QString& text = {}, bool multiline = false,
                 Qt::Alignment horizontal = Qt::AlignLeft);

// A label drawn as a link (bold, underlined, in color, shrunk to fit) with a pointing-hand
// cursor; presses reach whoever filters its events.
QLabel* addLinkLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QString& text, const QColor& color,
                     Qt::Alignment horizontal = Qt::AlignHCenter);

// A bevel button: a push button that never takes the focus, with a black caption.
QToolButton* addBevelButton(QWidget* parent, const char* name, int left, int top, int width,
                            int height, const QString& text);
