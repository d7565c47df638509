/*
 * Checks a window's controls for two faults that make text unreadable: text with too little room,
 * and controls that paint over one another. controlsOf picks the controls. textsThatDoNotFit
 * measures each text with QFontMetrics against the room the style gives it.
 * controlsDrawnOverOthers renders each control alone and records, for each window pixel, which
 * control painted it first. DesktopFont and LoadedTranslation change the application font, or the
 * translator and default locale, when built and restore them when destroyed, so they must exist
 * before the window under test is built.
 */
#include "tests/support/text_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPair>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <vector>

namespace testing_support {

namespace {

// Whether widget is one of window's controls: shown, of a class that draws a control, and not
// a part of another control (the list of a pop-up menu, a field's buttons).
bool isControl(const QWidget* widget, const QWidget* window)
{
    // Hidden widgets and widgets whose object name starts with "qt_" are left out.
    if (!widget->isVisibleTo(window) || widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    // Only frames (labels among them), buttons, pop-up menus, fields and progress bars are
    // controls.
    if (qobject_cast<const QFrame*>(widget) == nullptr &&
        qobject_cast<const QAbstractButton*>(widget) == nullptr &&
        qobject_cast<const QComboBox*>(widget) == nullptr &&
        qobject_cast<const QLineEdit*>(widget) == nullptr &&
        qobject_cast<const QProgressBar*>(widget) == nullptr)
        return false;
    // Every widget between this one and the window must be a label or a plain QWidget; under any
    // other class, the widget belongs to that control and is not checked alone.
    for (const QWidget* above = widget->parentWidget(); above != nullptr && above != window;
         above = above->parentWidget()) {
        if (qobject_cast<const QLabel*>(above) == nullptr &&
            QByteArray(above->metaObject()->className()) != "QWidget")
            return false;
    }
    return true;
}

std::vector<const QWidget*> controlsOf(const QWidget* window)
{
    std::vector<const QWidget*> controls;
    // findChildren searches the whole tree, so nested controls are found; their order here sets
    // the indices that controlsDrawnOverOthers uses to decide which control drew first.
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (isControl(widget, window))
            controls.push_back(widget);
    }
    return controls;
}

QString nameOf(const QWidget* control)
{
    // Falls back to the class name when the control has no object name.
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// The room a control's style gives its text, in the control's coordinates.
QRect textRoom(const QWidget* control)
{
    QStyle* style = control->style();
    // contentsRect already leaves out the frame; the margin is then taken from every side, so 100
    // x 20 contents with margin 2 leave 96 x 16.
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int margin = label->margin();
        return label->contentsRect().adjusted(margin, margin, -margin, -margin);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (const auto* button = qobject_cast<const QToolButton*>(control)) {
        QStyleOptionToolButton option;
        option.initFrom(button);
        // A tool button's room is its whole rectangle less the default frame width on each side.
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        return button->rect().adjusted(frame, frame, -frame, -frame);
    }
    if (const auto* menu = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(menu);
        option.editable = menu->isEditable();
        option.currentText = menu->currentText();
        return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                     menu);
    }
    // Any other class gets an empty rectangle.
    return {};
}

// The texts a control shows: a label's or button's text, every row of a pop-up menu.
QStringList textsOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return {label->text()};
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return {button->text()};
    if (const auto* menu = qobject_cast<const QComboBox*>(control)) {
        QStringList rows;
        for (int row = 0; row < menu->count(); ++row)
            rows.append(menu->itemText(row));
        return rows;
    }
    return {};
}

bool wraps(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    return label != nullptr && label->wordWrap();
}

// What a control draws by itself, as a picture of its size: no background, no children.
QImage drawnAlone(const QWidget* control)
{
    QImage picture(control->size(), QImage::Format_ARGB32_Premultiplied);
    // Filling with transparent first means alpha 0 later marks a pixel the control did not paint.
    picture.fill(Qt::transparent);
    // Empty render flags leave out the window background and the children, so only the control's
    // own painting lands in the picture; render is not const, hence the cast.
    const_cast<QWidget*>(control)->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

} // namespace

QStringList textsThatDoNotFit(const QWidget* window)
{
    QStringList problems;
    for (const QWidget* control : controlsOf(window)) {
        const QRect room = textRoom(control);
        const QFontMetrics metrics(control->font());
        for (const QString& text : textsOf(control)) {
            if (text.isEmpty())
                continue;
            // Only word-wrapping labels are measured over several lines; every other text must fit
            // on one line.
            const int flags =
                Qt::AlignLeft | Qt::AlignTop | (wraps(control) ? Qt::TextWordWrap : 0);
            // The width is the room's, so wrapping breaks where the control would; the height of 1
            // << 20 px never limits the text, so the returned height is all the text needs.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
            // Too wide or too tall is enough: a 215 x 18 text in 205 x 20 of room is reported for
            // its width.
            if (needed.width() > room.width() || needed.height() > room.height())
                problems.append(QStringLiteral("%1: %2 x %3 px of text in %4 x %5 (\"%6\")")
                                    .arg(nameOf(control))
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(room.width())
                                    .arg(room.height())
                                    .arg(text));
        }
    }
    return problems;
}

QStringList controlsDrawnOverOthers(const QWidget* window)
{
    QStringList problems;
    const std::vector<const QWidget*> controls = controlsOf(window);
    // Which control drew each pixel of the window first (-1: none yet).
    std::vector<int> drawnBy(size_t(window->width()) * size_t(window->height()), -1);
    QMap<QPair<int, int>, int> overlaps; // pixels drawn by both of two controls
    for (int index = 0; index < int(controls.size()); ++index) {
        const QWidget* control = controls[size_t(index)];
        const QImage picture = drawnAlone(control);
        const QPoint origin = control->mapTo(window, QPoint(0, 0));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QPoint at = origin + QPoint(x, y);
                // Pixels outside the window are skipped as well as unpainted ones.
                if (qAlpha(picture.pixel(x, y)) == 0 || !window->rect().contains(at))
                    continue;
                int& first = drawnBy[size_t(at.y()) * size_t(window->width()) + size_t(at.x())];
                // Each pixel is counted only against the control that drew it first: if controls
                // 0, 1 and 2 all paint one pixel, it counts for the pairs (0, 1) and (0, 2), not
                // for (1, 2).
                if (first < 0)
                    first = index;
                else
                    ++overlaps[{first, index}];
            }
        }
        const bool showsText = !textsOf(control).join(QString()).isEmpty();
        // geometry is in the parent's coordinates, so it is compared with the parent's own
        // rectangle.
        if (showsText && !control->parentWidget()->rect().contains(control->geometry()))
            problems.append(QStringLiteral("%1 stands partly outside %2")
                                .arg(nameOf(control), nameOf(control->parentWidget())));
    }
    // QMap keeps the pairs sorted, so messages come in control order, each naming the later
    // control as drawing over the earlier.
    for (auto it = overlaps.cbegin(); it != overlaps.cend(); ++it)
        problems.append(QStringLiteral("%1 draws over %2 (%3 px)")
                            .arg(nameOf(controls[size_t(it.key().second)]),
                                 nameOf(controls[size_t(it.key().first)]))
                            .arg(it.value()));
    return problems;
}

QStringList fitProblems(const QWidget* window)
{
    return textsThatDoNotFit(window) + controlsDrawnOverOthers(window);
}

DesktopFont::DesktopFont(double points) : m_previous(QApplication::font())
{
    // Only the point size changes; family and style stay those of the current application font.
    QFont font = m_previous;
    font.setPointSizeF(points);
    QApplication::setFont(font);
}

DesktopFont::~DesktopFont()
{
    QApplication::setFont(m_previous);
}

LoadedTranslation::LoadedTranslation(const QString& qmFile, const QLocale& locale)
    : m_translator(std::make_unique<QTranslator>()), m_previousLocale(QLocale())
{
    // If loading fails, the short circuit skips installing, and loaded() stays false; the locale
    // is set either way.
    m_loaded =
        m_translator->load(qmFile) && QCoreApplication::installTranslator(m_translator.get());
    QLocale::setDefault(locale);
}

LoadedTranslation::~LoadedTranslation()
{
    QCoreApplication::removeTranslator(m_translator.get());
    // Brings back the default locale captured when the object was built.
    QLocale::setDefault(m_previousLocale);
}

} // namespace testing_support
