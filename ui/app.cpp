#include "ui/app.h"

#include "identity/tarnwick.h"
#include "ui/accessibility.h"
#include "ui/app_icon.h"
#include "ui/menu_bar1.h"
#include "ui/running_copy.h"
#include "ui/tarnwick_init.h"

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    // No display name: Qt would append it to every window title, and the titles are exact.
    setApplicationName(QString::fromLatin1(tarnwick::kProductName));
    setApplicationVersion(QStringLiteral(MARROWIND_VERSION));
    installAccessibleControls();
    MenuBar1::instance();
    setWindowIcon(applicationIcon());                     // every window and dialog shows it
    setDesktopFileName(QStringLiteral(MARROWIND_APP_ID)); // ties windows to the menu entry
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

void App::Event_Open()
{
    MenuBar1::instance()->hideFileMenu();
    tarnwick::init(QString::fromLatin1(tarnwick::kProductName),
                   QString::fromLatin1(tarnwick::kProductShortName),
                   QString::fromLatin1(tarnwick::kProductionBuildMode),
                   QString::fromLatin1(tarnwick::buildEditionId()));
}

void App::Event_Close()
{
    // A copy that handed over to the running one never opened the settings.
    if (RunningCopy::gaveWay())
        return;
    tarnwick::save_prefs();
}
