#pragma once

#include <QApplication>

// The application object: owns the event loop and the menu bar, opens the program once the
// loop runs and writes the preferences when it closes.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);

    // Hides the File menu, then stores the identity, opens the preferences and shows the main
    // window (tarnwick::init); when another copy is running, hands over to it and quits.
    void Event_Open();
    // Writes the preferences once more on the way out (not in a copy that handed over to the
    // running one).
    void Event_Close();
};
