#include "ui/help_about.h"

#include "identity/tarnwick.h"
#include "platform/program_location.h"
#include "platform/show_url.h"
#include "ui/controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

namespace {

const QColor kLinkBlue(0x00, 0x00, 0xFF);
const QColor kGrey(0x4C, 0x4C, 0x4C);
const QColor kDarkGrey(0x33, 0x33, 0x33);
const QColor kThanksPurple(0x80, 0x00, 0x40);

// The window's size as laid out, at the design font.
constexpr QSize kSize(721, 367);

// The picture as the picture well shows it: the kept picture itself where it fills the well
// pixel for pixel; otherwise (a larger desktop font, a high-DPI screen) drawn afresh from the
// artwork it was rendered from, at the well's size in device pixels, so that it stays sharp.
// Nothing when there is no kept picture.
QPixmap wellPicture(const QPixmap& kept, const QSize& size, qreal ratio)
{
    if (kept.isNull() || (kept.size() == size && ratio == 1.0))
        return kept;
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    QSvgRenderer artwork(QStringLiteral(":/marrowind-about-icon.svg"));
    QPixmap drawn;
    if (artwork.isValid()) {
        drawn = QPixmap(pixels);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        artwork.render(&painter);
    } else {
        drawn = kept.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    drawn.setDevicePixelRatio(ratio);
    return drawn;
}

} // namespace

HelpAbout* HelpAbout::instance()
{
    static QPointer<HelpAbout> window;
    if (!window) {
        window = new HelpAbout;
        // Nothing has the keyboard until the user moves it: Return presses nothing.
        window->setFocus(Qt::OtherFocusReason);
        // The open handlers, controls first, then the window's own.
        window->help_review_link_Open();
        window->app_title_Open();
        window->Event_Open();
    }
    return window;
}

QPixmap HelpAbout::marrowindaboutwindowicon()
{
    static QPixmap kept;
    if (kept.isNull()) {
        const std::filesystem::path folder = resourcesDirectory();
        if (folder.empty())
            return {};
        kept.load(QString::fromStdString((folder / "marrowind about window icon.png").string()));
    }
    return kept;
}

HelpAbout::HelpAbout()
{
    Layout();
    CreateControls();
}

void HelpAbout::Layout()
{
    setObjectName(QStringLiteral("HelpAbout"));
    setWindowTitle(tr("About AppName..."));
    // A movable modal window: it keeps the program's other windows from input while shown,
    // yet Show returns at once. It can be minimised and closed, not resized or zoomed.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | kTitleBarButtons);
    setFixedSize(kSize);
    setAttribute(Qt::WA_DeleteOnClose); // the close box discards it; "Okay!" only hides it
}

void HelpAbout::CreateControls()
{
    auto* picture = addControl<QLabel>(this, "ImageWell1", 39, 15, 160, 160);
    picture->setPixmap(marrowindaboutwindowicon());
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(tr("Marrowind picture"));
    setBold(addLabel(this, "app_title", 28, 182, 182, 20, tr("AppName"), false, Qt::AlignHCenter));
    setTextColor(addLabel(this, "StaticText2", 28, 208, 182, 22, tr("Made with care by tarnwick."),
                          true, Qt::AlignHCenter),
                 kGrey);
    addLabel(this, "how_text", 258, 43, 426, 91, tr("How it works."), true);
    QLabel* heading = addLabel(this, "StaticText4", 258, 20, 141, 20, tr("How it Works"));
    setBold(heading);
    setTextColor(heading, kDarkGrey);
    setTextColor(addLabel(this, "StaticText5", 28, 232, 182, 22, tr("\u00A9 2026 tarnwick"), true,
                          Qt::AlignHCenter),
                 kGrey);
    addLabel(this, "StaticText6", 258, 161, 314, 21,
             tr("Please send feedback and feature suggestions to:"));
    setBold(
        addLabel(this, "StaticText7", 258, 139, 283, 20, tr("Feedback / Questions / Comments")));
    addLinkLabel(this, "StaticText8", 561, 161, 153, 21, tarnwick::kContactAddress, kLinkBlue);
    addLabel(this, "StaticText9", 258, 186, 103, 21, tr("Learn more at:"));
    addLinkLabel(this, "StaticText10", 347, 186, 188, 21, tarnwick::kMakerWebSite, kLinkBlue);
    QLabel* thanks = addLabel(this, "StaticText11", 258, 325, 298, 20,
                              tr("Thank you for your kindness and support!"));
    setBold(thanks);
    setTextColor(thanks, kThanksPurple);
    addBevelButton(this, "BevelButton1", 654, 325, 54, 22, tr("Okay!"));
    QLabel* mailingList = addLabel(
        this, "StaticText91", 258, 223, 443, 45,
        tr("Join our mailing list for product updates and private betas of new products"), true);
    // Inside its parent label, at the same place in the window (283, 237).
    addLinkLabel(mailingList, "StaticText101", 283 - 258, 237 - 223, 188, 21,
                 tr("Join Mailing List"), kLinkBlue);
    addLinkLabel(this, "help_review_link", 258, 280, 333, 21,
                 tr("Review AppName on the Mac App Store"), kLinkBlue, Qt::AlignLeft);

    // On a larger desktop font the window grows with it.
    const LayoutScale scale = LayoutScale::forWindow(font(), kSize);
    setFixedSize(scale.content(kSize));
    scaleLayout(this, scale);
    const QSize well = ImageWell1()->size();
    ImageWell1()->setPixmap(wellPicture(marrowindaboutwindowicon(),
                                        QSize(1, 1).scaled(well, Qt::KeepAspectRatio),
                                        devicePixelRatioF()));
    // The links keep the system's text size: a box too narrow for its address grows instead.
    for (QLabel* link : {StaticText8(), StaticText10(), StaticText101(), help_review_link()}) {
        growToFit(link);
        link->installEventFilter(this);
    }
    connect(BevelButton1(), &QToolButton::clicked, this, &HelpAbout::BevelButton1_Action);
}

bool HelpAbout::eventFilter(QObject* watched, QEvent* event)
{
    bool taken = false;
    if (!linkPress(watched, event, taken))
        return taken || QDialog::eventFilter(watched, event);
    if (watched == StaticText8())
        return !StaticText8_MouseDown();
    if (watched == StaticText10())
        return !StaticText10_MouseDown();
    if (watched == StaticText101())
        return !StaticText101_MouseDown();
    if (watched == help_review_link())
        return !help_review_link_MouseDown();
    return QDialog::eventFilter(watched, event);
}

void HelpAbout::keyPressEvent(QKeyEvent* event)
{
    // As the close box does: closed and discarded (a dialog's Escape would only hide it).
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void HelpAbout::app_title_Open()
{
    // Event_Open sets the title to the name alone afterwards, so the version never shows. The
    // handler stays because the window's open handlers are kept as designed, each in its
    // place: whether the version is to show after the name is not settled.
    app_title()->setText(app_title()->text() + QLatin1Char(' ') +
                         QCoreApplication::applicationVersion());
}

bool HelpAbout::StaticText8_MouseDown()
{
    ShowURL(QStringLiteral("mailto:") + tarnwick::kContactAddress);
    return false;
}

bool HelpAbout::StaticText10_MouseDown()
{
    ShowURL(tarnwick::kMakerWebSite);
    return false;
}

void HelpAbout::BevelButton1_Action()
{
    instance()->hide();
}

bool HelpAbout::StaticText101_MouseDown()
{
    tarnwick::open_url(QStringLiteral("join_mailing_list"));
    return false;
}

void HelpAbout::help_review_link_Open()
{
    if (!tarnwick::store_edition)
        help_review_link()->setVisible(false);
}

bool HelpAbout::help_review_link_MouseDown()
{
    tarnwick::open_url(QStringLiteral("review"));
    return false;
}

void HelpAbout::Event_Open()
{
    app_title()->setText(tarnwick::appname);
    setWindowTitle(tr("About %1...").arg(tarnwick::appname));
    help_review_link()->setText(tr("Review %1 on the Mac App Store").arg(tarnwick::appname));
    growToFit(help_review_link());
    how_text()->setText(
        tr("Marrowind makes it easy to combine many text/csv files into a single file."));
}
