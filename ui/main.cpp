#include "combine/file_types1.h"
#include "platform/termination.h"
#include "ui/app.h"
#include "ui/desktop_seams.h"
#include "ui/translations.h"
#include "ui/window1.h"

#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

namespace {

// The user's language, from the first text on: App builds the menu bar in its constructor, so
// Qt runs this from within QApplication's, as soon as translators can be installed.
void installUserTranslations()
{
    installTranslations(QLocale::system());
}
Q_COREAPP_STARTUP_FUNCTION(installUserTranslations)

} // namespace

int main(int argc, char** argv)
{
    FileTypes1::Initialize();
    App app(argc, argv);
    installDesktopSeams();
    // Built hidden (start-up shows it once the preferences are open), and owned here: it goes
    // before the application object does.
    const std::unique_ptr<Window1> window(Window1::instance());
    // A session ending (SIGTERM, SIGHUP) or Ctrl+C ends the program as its close box does:
    // a running job is cancelled first, then the settings are written.
    catchTerminationSignals();
    QSocketNotifier ending(terminationNotifier(), QSocketNotifier::Read);
    QObject::connect(&ending, &QSocketNotifier::activated, [] {
        drainTerminationNotifier();
        Window1::instance()->close();
    });
    QTimer::singleShot(0, &app, &App::Event_Open);
    return app.exec();
}
