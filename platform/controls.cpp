/*
 * Styles and creates the shared widgets. The style helpers copy a widget's palette or font, change
 * it and set it back; the add functions build on addControl, then fix text, alignment, focus and
 * mouse behaviour. addLinkLabel starts from addLabel and undoes its mouse transparency for itself
 * and a label that holds it.
 */
#include "platform/controls.h"

#include <QCursor>
#include <QFontMetrics>

void setTextColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    // Disabled is left out so a disabled control keeps the style's dimmed text; WindowText colours
    // labels and ButtonText buttons.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::ButtonText, color);
    }
    control->setPalette(palette);
}

void setBold(QWidget* control)
{
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
}

void setTextSize(QWidget* control, int size)
{
    QFont font = control->font();
    font.setPixelSize(size);
    control->setFont(font);
}

void shrinkToFit(QLabel* label)
{
    QFont font = label->font();
    // A font set in pixels shrinks in pixels and one set in points in points, so the unit never
    // changes.
    const bool inPixels = font.pixelSize() > 0;
    int size = inPixels ? font.pixelSize() : font.pointSize();
    // One step at a time against the label's current width, so the label must already be sized; a
    // text still too wide at 8 stops at 7 and stays wider than the label.
    while (size > 7 && QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        --size;
        inPixels ? font.setPixelSize(size) : font.setPointSize(size);
    }
    label->setFont(font);
}

QLabel* addLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const QString& text, bool multiline, Qt::Alignment horizontal)
{
    auto* label = addControl<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(multiline);
    // Single-line text is centred in the label's height; wrapped text starts at the top.
    label->setAlignment(horizontal | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
    label->setFocusPolicy(Qt::NoFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColor(label, Qt::black);
    return label;
}

QLabel* addLinkLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QString& text, const QColor& color, Qt::Alignment horizontal)
{
    QLabel* label = addLabel(parent, name, left, top, width, height, text, false, horizontal);
    // addLabel made the label transparent to the mouse; a link must receive presses.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // A label that passes clicks through hides the links inside it too.
    if (auto* holder = qobject_cast<QLabel*>(parent))
        holder->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    setTextColor(label, color);
    label->setCursor(Qt::PointingHandCursor);
    // Shrinking comes after bold is set, since bold text is wider.
    shrinkToFit(label);
    return label;
}

QToolButton* addBevelButton(QWidget* parent, const char* name, int left, int top, int width,
                            int height, const QString& text)
{
    auto* button = addControl<QToolButton>(parent, name, left, top, width, height);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    setTextColor(button, Qt::black);
    return button;
}
