#pragma once

#include "ui/controls.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

// The one-time request for a store review: a heading, the message, links to review the
// program and to join the mailing list, and "Okay!", which closes it. Shown the moment it is
// built; it can be resized (down to 64 x 64) while its controls stay where they are. Only the
// links take the keyboard focus, with Tab; Return, Enter or Space on a link opens it as a click
// does, and Escape closes the prompt as its close box does.
class ReviewUs : public QWidget
{
    Q_OBJECT

public:
    // The one review prompt: the existing one, or a new one, built and shown at once.
    static ReviewUs* instance();

    QLabel* pleasereview() const { return findControl<QLabel>(this, "pleasereview"); }
    QLabel* Label3() const { return findControl<QLabel>(this, "Label3"); }
    QLabel* Label4() const { return findControl<QLabel>(this, "Label4"); }
    QLabel* Label5() const { return findControl<QLabel>(this, "Label5"); }
    QToolButton* BevelButton1() const { return findControl<QToolButton>(this, "BevelButton1"); }

    bool Label4_MouseDown();
    bool Label5_MouseDown();
    void BevelButton1_Action();
    void Event_Open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReviewUs();
    void Layout();
    void CreateControls();
};
