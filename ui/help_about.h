#pragma once

#include "ui/controls.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

// The About and help window: the program's picture, name, maker and copyright on the left; how
// it works, where to send feedback, the maker's web site, the mailing list, the review link
// (store edition only) and "Okay!" on the right. A movable modal window of 721 x 367 on the
// design font. Only the links take the keyboard focus, with Tab (nothing has it at first);
// Return, Enter or Space on a link opens it as a click does, and Escape closes the window as
// its close box does.
class HelpAbout : public QDialog
{
    Q_OBJECT

public:
    // The one About window: the existing one, shown or hidden, or a new one built hidden with
    // its texts set. The caller shows it. Its close box discards it; "Okay!" only hides it.
    static HelpAbout* instance();

    // The program's picture, read once from the resources folder and kept; a null pixmap when
    // the folder or the file is missing (read again at the next call then).
    static QPixmap marrowindaboutwindowicon();

    QLabel* ImageWell1() const { return findControl<QLabel>(this, "ImageWell1"); }
    QLabel* app_title() const { return findControl<QLabel>(this, "app_title"); }
    QLabel* StaticText2() const { return findControl<QLabel>(this, "StaticText2"); }
    QLabel* how_text() const { return findControl<QLabel>(this, "how_text"); }
    QLabel* StaticText4() const { return findControl<QLabel>(this, "StaticText4"); }
    QLabel* StaticText5() const { return findControl<QLabel>(this, "StaticText5"); }
    QLabel* StaticText6() const { return findControl<QLabel>(this, "StaticText6"); }
    QLabel* StaticText7() const { return findControl<QLabel>(this, "StaticText7"); }
    QLabel* StaticText8() const { return findControl<QLabel>(this, "StaticText8"); }
    QLabel* StaticText9() const { return findControl<QLabel>(this, "StaticText9"); }
    QLabel* StaticText10() const { return findControl<QLabel>(this, "StaticText10"); }
    QLabel* StaticText11() const { return findControl<QLabel>(this, "StaticText11"); }
    QToolButton* BevelButton1() const { return findControl<QToolButton>(this, "BevelButton1"); }
    QLabel* StaticText91() const { return findControl<QLabel>(this, "StaticText91"); }
    QLabel* StaticText101() const { return findControl<QLabel>(this, "StaticText101"); }
    QLabel* help_review_link() const { return findControl<QLabel>(this, "help_review_link"); }

    void app_title_Open();
    bool StaticText8_MouseDown();
    bool StaticText10_MouseDown();
    void BevelButton1_Action();
    bool StaticText101_MouseDown();
    void help_review_link_Open();
    bool help_review_link_MouseDown();
    void Event_Open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes and discards the window, as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpAbout();
    void Layout();
    void CreateControls();
};
