#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QToolButton;

// The About and help window: the program's picture, name, maker and copyright on the left; how
// it works, where to send feedback, the maker's web site, the mailing list, the review link
// (store edition only) and "Okay!" on the right. A movable modal window of 721 x 367. No
// control takes the keyboard focus.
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

    QLabel* ImageWell1() const;
    QLabel* app_title() const;
    QLabel* StaticText2() const;
    QLabel* how_text() const;
    QLabel* StaticText4() const;
    QLabel* StaticText5() const;
    QLabel* StaticText6() const;
    QLabel* StaticText7() const;
    QLabel* StaticText8() const;
    QLabel* StaticText9() const;
    QLabel* StaticText10() const;
    QLabel* StaticText11() const;
    QToolButton* BevelButton1() const;
    QLabel* StaticText91() const;
    QLabel* StaticText101() const;
    QLabel* help_review_link() const;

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
    // Escape presses nothing: only "Okay!" hides the window and only its close box closes it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpAbout();
    void Layout();
    void CreateControls();
    template <class Control> Control* control(const char* name) const
    {
        return findChild<Control*>(QString::fromLatin1(name));
    }
};
