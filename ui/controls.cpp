#include "ui/controls.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFocusRect>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTextContrast = 4.5;
constexpr double kDimmedContrast = 3.0;
const char* const kLayoutColor = "marrowindLayoutColor";
const char* const kDimmedReadable = "marrowindDimmedReadable";
const char* const kDesignPlace = "marrowindDesignPlace";
const char* const kLastPress = "marrowindLastPress";
const char* const kDesignTextSize = "marrowindDesignTextSize";

// What a text takes in the design font (DejaVu Sans, 12 px): a line's height in whole pixels, as
// labels lay lines out, and the width of kSample.
constexpr int kDesignLineHeight = 14;
constexpr double kDesignSampleWidth = 30012 / 64.0; // 468.94
// Letters and digits, for the width of a font's Latin text. (A font's own average character
// width will not do: a CJK font's counts its full-width characters.)
const char* const kSample = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
// The smallest screen the windows are to fit on, and the room a window manager's title bar and
// borders take around a window.
constexpr QSize kSmallestScreen(1280, 800);
constexpr QSize kWindowFrame(16, 48);

double relativeLuminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// What a control stands on: its parent (a label fills no background), or itself at the top.
const QWidget* behind(const QWidget* control)
{
    return control->parentWidget() ? control->parentWidget() : control;
}

QColor backgroundOf(const QWidget* control, QPalette::ColorGroup group)
{
    return behind(control)->palette().color(group, QPalette::Window);
}

void applyTextColors(QWidget* control)
{
    QPalette palette = control->palette();
    const QVariant layoutColor = control->property(kLayoutColor);
    if (layoutColor.isValid()) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor color = readableColor(layoutColor.value<QColor>(),
                                               backgroundOf(control, group), kTextContrast);
            palette.setColor(group, QPalette::WindowText, color);
            palette.setColor(group, QPalette::ButtonText, color);
        }
    }
    if (control->property(kDimmedReadable).toBool()) {
        const QColor dimmed =
            behind(control)->palette().color(QPalette::Disabled, QPalette::WindowText);
        palette.setColor(
            QPalette::Disabled, QPalette::WindowText,
            readableColor(dimmed, backgroundOf(control, QPalette::Disabled), kDimmedContrast));
    }
    control->setPalette(palette);
}

// Works the readable colours out again whenever a control's palette changes: the theme, or the
// palette of the window the control is in. The colours it sets itself change the palette too;
// those changes it lets pass.
class TextColorFollower : public QObject
{
public:
    void follow(QWidget* control)
    {
        control->removeEventFilter(this); // once per control
        control->installEventFilter(this);
        apply(control);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
            apply(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void apply(QWidget* control)
    {
        if (m_applying.contains(control))
            return;
        m_applying.append(control);
        applyTextColors(control);
        m_applying.removeLast();
    }

    QList<QWidget*> m_applying; // controls whose colours are being set, innermost last
};

TextColorFollower& textColorFollower()
{
    static TextColorFollower follower;
    return follower;
}

// A label drawn as a link, which shows a focus frame around its text while it has the focus.
class LinkLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        const QRect text =
            fontMetrics().boundingRect(contentsRect(), int(alignment()), this->text());
        frame.rect = text.adjusted(-2, 0, 2, 0).intersected(rect());
        frame.backgroundColor = palette().color(backgroundRole());
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
};

} // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableColor(const QColor& wanted, const QColor& background, double minimum)
{
    QColor color = QColor::fromRgb(wanted.rgb()); // as drawn: 8 bits a channel, opaque
    if (contrastRatio(color, background) >= minimum)
        return color;
    // Towards whichever end, white or black, stands further from the background.
    const bool lighter =
        contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background);
    const float hue = color.hslHueF();
    const float saturation = color.hslSaturationF();
    float lightness = color.lightnessF();
    while (contrastRatio(color, background) < minimum && lightness != (lighter ? 1.0f : 0.0f)) {
        lightness = std::clamp(lightness + (lighter ? 1.0f : -1.0f) / 255.0f, 0.0f, 1.0f);
        color = QColor::fromRgb(QColor::fromHslF(hue, saturation, lightness).rgb());
    }
    return color;
}

void setTextColor(QWidget* control, const QColor& color)
{
    control->setProperty(kLayoutColor, color);
    textColorFollower().follow(control);
}

void keepDimmedTextReadable(QWidget* control)
{
    control->setProperty(kDimmedReadable, true);
    textColorFollower().follow(control);
}

void setBold(QWidget* control)
{
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
}

void setTextSize(QWidget* control, int size)
{
    control->setProperty(kDesignTextSize, size);
    QFont font = control->font();
    font.setPixelSize(size);
    control->setFont(font);
}

void placeControl(QWidget* control, const QRect& place)
{
    control->setProperty(kDesignPlace, place);
    control->setGeometry(place);
}

double LayoutScale::fontRatio(const QFont& font)
{
    const double ratio = std::max(double(QFontMetrics(font).height()) / kDesignLineHeight,
                                  QFontMetricsF(font).horizontalAdvance(QLatin1String(kSample)) /
                                      kDesignSampleWidth);
    // Up to the next hundredth; what lies below a thousandth of one is measuring noise.
    return std::max(1.0, std::ceil(ratio * 100.0 - 0.1) / 100.0);
}

LayoutScale LayoutScale::forWindow(const QFont& font, const QSize& design, const QSize& around)
{
    LayoutScale scale;
    scale.size = fontRatio(font);
    const QSize room = kSmallestScreen - kWindowFrame - around;
    const auto within = [&scale](int available, int designed) {
        return std::min(scale.size, std::max(1.0, double(available) / designed));
    };
    scale.x = within(room.width(), design.width());
    scale.y = within(room.height(), design.height());
    return scale;
}

QRect LayoutScale::place(const QRect& design) const
{
    // Each edge rounded on its own, so that controls that meet in the layout still meet.
    const double left = design.x() * x;
    const double top = design.y() * y;
    const int l = int(std::lround(left));
    const int t = int(std::lround(top));
    return QRect(l, t, int(std::lround(left + design.width() * size)) - l,
                 int(std::lround(top + design.height() * size)) - t);
}

QSize LayoutScale::content(const QSize& design) const
{
    return QSize(int(std::lround(design.width() * x)), int(std::lround(design.height() * y)));
}

void scaleLayout(QWidget* window, const LayoutScale& scale)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QVariant place = control->property(kDesignPlace);
        if (place.isValid())
            control->setGeometry(scale.place(place.toRect()));
        const QVariant textSize = control->property(kDesignTextSize);
        if (textSize.isValid()) {
            QFont font = control->font();
            // Rounded down: a text never grows more than the box it was laid out in.
            font.setPixelSize(int(std::floor(textSize.toInt() * scale.size)));
            control->setFont(font);
        }
    }
}

void shrinkToFit(QLabel* label)
{
    QFont font = label->font();
    const bool inPixels = font.pixelSize() > 0;
    int size = inPixels ? font.pixelSize() : font.pointSize();
    while (size > 7 && QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        --size;
        inPixels ? font.setPixelSize(size) : font.setPointSize(size);
    }
    label->setFont(font);
}

void growToFit(QLabel* label)
{
    const QWidget* parent = label->parentWidget();
    const QRect box = label->geometry();
    int right = parent->width(); // the first column it may not take
    for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = other->geometry();
        if (other != label && place.left() > box.right() && place.top() <= box.bottom() &&
            place.bottom() >= box.top())
            right = std::min(right, place.left());
    }
    // Room for a space on either side too, so that a centred text never touches its neighbours.
    const int wanted = label->sizeHint().width() + 2 * label->fontMetrics().horizontalAdvance(' ');
    const int widest = std::max(box.width(), right - box.left());
    label->resize(std::clamp(wanted, box.width(), widest), box.height());
}

QString onOneLine(QString text)
{
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

void showStatus(QLabel* line, const QString& pattern, const QString& value)
{
    const qsizetype at = pattern.indexOf(QLatin1String("%1"));
    const QString full = at < 0 ? pattern : pattern.left(at) + value + pattern.mid(at + 2);
    const QString before = onOneLine(at < 0 ? pattern : pattern.left(at));
    const QString after = at < 0 ? QString() : onOneLine(pattern.mid(at + 2));
    const QString middle = onOneLine(at < 0 ? QString() : value);
    QString shown = before + middle + after;
    const QFontMetrics metrics(line->font());
    const int room = line->contentsRect().width();
    if (!line->wordWrap() && metrics.horizontalAdvance(shown) > room) {
        // The value gives way first; text around it is measured whole, as it is drawn.
        int valueRoom = room - metrics.horizontalAdvance(before + after);
        while (valueRoom > 0 && metrics.horizontalAdvance(shown) > room) {
            shown = before + metrics.elidedText(middle, Qt::ElideMiddle, valueRoom) + after;
            --valueRoom;
        }
        if (metrics.horizontalAdvance(shown) > room)
            shown = metrics.elidedText(before + middle + after, Qt::ElideMiddle, room);
    }
    line->setText(shown);
    // As plain text, whatever the name holds: a tooltip would take markup as markup.
    line->setToolTip(full.isEmpty() ? QString()
                                    : Qt::convertFromPlainText(full, Qt::WhiteSpaceNoWrap));
    line->setAccessibleDescription(full);
}

QLabel* addLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const QString& text, bool multiline, Qt::Alignment horizontal)
{
    auto* label = addControl<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(multiline);
    label->setAlignment(horizontal | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
    label->setFocusPolicy(Qt::NoFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* addLinkLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QString& text, const QColor& color, Qt::Alignment horizontal)
{
    auto* label = addControl<LinkLabel>(parent, name, left, top, width, height);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignVCenter);
    label->setFocusPolicy(Qt::TabFocus);
    // A label that passes clicks through hides the links inside it too.
    if (auto* holder = qobject_cast<QLabel*>(parent))
        holder->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    setTextColor(label, color);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

bool isLinkLabel(const QObject* object)
{
    return dynamic_cast<const LinkLabel*>(object) != nullptr;
}

bool linkPress(QObject* link, QEvent* event, bool& taken)
{
    taken = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A press that comes within a double click's time of the one before is part of a
        // double or triple click that has opened the link already.
        const ulong time = static_cast<QMouseEvent*>(event)->timestamp();
        const QVariant last = link->property(kLastPress);
        link->setProperty(kLastPress, qulonglong(time));
        taken = true;
        const ulong interval = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return event->type() == QEvent::MouseButtonPress &&
               (!last.isValid() || time - last.toULongLong() >= interval);
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
            key->key() != Qt::Key_Space)
            return false;
        taken = true;
        return !key->isAutoRepeat();
    }
    default:
        return false;
    }
}

QToolButton* addBevelButton(QWidget* parent, const char* name, int left, int top, int width,
                            int height, const QString& text)
{
    auto* button = addControl<QToolButton>(parent, name, left, top, width, height);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
