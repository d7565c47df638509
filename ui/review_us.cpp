/*
 * Builds and shows the review prompt, a free-standing window with fixed-position labels, two
 * clickable link labels and a button. instance keeps at most one alive; building it shows it and
 * then calls Event_Open, which puts the program's name into the heading. Presses on the links
 * reach eventFilter, which runs the matching handler to open a named URL. The button and Escape
 * both close the window, which then deletes itself.
 */
#include "ui/review_us.h"

#include "identity/tarnwick.h"
#include "ui/controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

const QColor kLinkLightBlue(0x00, 0x80, 0xFF);

// The window's size as laid out, at the design font.
constexpr QSize kSize(652, 371);

QString message()
{
    return ReviewUs::tr("We strive for 5 star reviews and happy customers, so would you mind "
                        "taking the time to review our app on the Mac App Store? We'd "
                        "sincerely appreciate it!  Support from users like you means we can "
                        "continue making great products.\n\n"
                        "Also, sign up for our mailing list, and be notified of product "
                        "updates and betas.\n\n"
                        "Finally, feel free to email us at %1.\n\n"
                        "Thanks again! We won't bug you anymore. :)")
        .arg(tarnwick::kContactAddress);
}

} // namespace

ReviewUs* ReviewUs::instance()
{
    static QPointer<ReviewUs> window;
    // The QPointer empties when the closed window deletes itself, so a later call builds and shows
    // a new prompt.
    if (!window) {
        window = new ReviewUs;
        // Nothing has the keyboard until the user moves it: Return presses nothing.
        window->setFocus(Qt::OtherFocusReason);
        window->show(); // visible from the start
        window->Event_Open();
    }
    return window;
}

ReviewUs::ReviewUs()
{
    Layout();
    CreateControls();
}

void ReviewUs::Layout()
{
    setObjectName(QStringLiteral("ReviewUs"));
    setWindowTitle(tr("Thanks!"));
    setWindowFlags(Qt::Window | kTitleBarButtons);
    resize(kSize);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setAttribute(Qt::WA_DeleteOnClose); // closing discards it
}

void ReviewUs::CreateControls()
{
    setTextSize(addLabel(this, "pleasereview", 20, 21, 612, 44, tr("Please Review"), true), 36);
    QLabel* text = addLabel(this, "Label3", 20, 79, 612, 165, message(), true);
    setTextSize(text, 14);
    text->setEnabled(false); // drawn dimmed, yet readable
    keepDimmedTextReadable(text);
    setTextSize(addLinkLabel(this, "Label4", 166, 256, 321, 38, tr("Review on Mac App Store"),
                             kLinkLightBlue),
                18);
    setTextSize(
        addLinkLabel(this, "Label5", 197, 293, 259, 40, tr("Join Mailing List"), kLinkLightBlue),
        18);
    addBevelButton(this, "BevelButton1", 572, 335, 60, 22, tr("Okay!"));
    // On a larger desktop font the window and its texts grow with it.
    const LayoutScale scale = LayoutScale::forWindow(font(), kSize);
    resize(scale.content(kSize));
    scaleLayout(this, scale);
    // Runs after scaleLayout, so the links are fitted at the scaled size.
    for (QLabel* link : {Label4(), Label5()})
        growToFit(link);

    Label4()->installEventFilter(this);
    Label5()->installEventFilter(this);
    connect(BevelButton1(), &QToolButton::clicked, this, &ReviewUs::BevelButton1_Action);
}

bool ReviewUs::eventFilter(QObject* watched, QEvent* event)
{
    bool taken = false;
    // When linkPress returns false the event goes on to the base filter, unless linkPress set
    // taken.
    if (!linkPress(watched, event, taken))
        return taken || QWidget::eventFilter(watched, event);
    if (watched == Label4())
        return !Label4_MouseDown();
    if (watched == Label5())
        return !Label5_MouseDown();
    return true;
}

void ReviewUs::keyPressEvent(QKeyEvent* event)
{
    // As the close box does.
    if (event->key() == Qt::Key_Escape) {
        // WA_DeleteOnClose makes close delete the window, so nothing may use this object after it.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ReviewUs::Label4_MouseDown()
{
    tarnwick::open_url(QStringLiteral("review"));
    return false;
}

bool ReviewUs::Label5_MouseDown()
{
    tarnwick::open_url(QStringLiteral("join_mailing_list"));
    return false;
}

void ReviewUs::BevelButton1_Action()
{
    instance()->close();
}

void ReviewUs::Event_Open()
{
    pleasereview()->setText(tr("Please Review %1!").arg(tarnwick::appname));
    // Fitted after the text is set, since the program's name lengthens the heading.
    shrinkToFit(pleasereview());
}
