#include "app/app.h"
#include "app/file_types1.h"
#include "combine/window1.h"
#include "platform/desktop_seams.h"

#include <QTimer>

int main(int argc, char** argv)
{
    FileTypes1::Initialize();
    App app(argc, argv);
    installDesktopSeams();
    Window1::instance(); // built hidden; start-up shows it once the preferences are open
    QTimer::singleShot(0, &app, &App::Event_Open);
    return app.exec();
}
