#include "combine/file_types1.h"
#include "platform/command_line.h"
#include "platform/standard_streams.h"
#include "platform/termination.h"
#include "ui/app.h"
#include "ui/desktop_seams.h"
#include "ui/translations.h"
#include "ui/window1.h"

#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kProgram = "marrowind";

// What goes to the terminal stays English, as with the other command-line tools.
QString usage()
{
    return QStringLiteral(
        "usage: marrowind\n"
        "\n"
        "Opens the Marrowind window, in which the plain-text files of one folder are joined into\n"
        "one file. Only one window runs in a session: a second start brings it to the front.\n"
        "marrowind-combine does the same job from a terminal.\n"
        "\n"
        "  -h, --help   show this text\n"
        "  --version    show the program's version\n");
}

// --help and --version are answered without a window, so they work without a display too.
// Every other argument is left to Qt (-platform, -style and the like).
std::optional<int> answerStandardOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help")
            CommandLine::print(stdout, usage());
        else if (argument == "--version")
            std::printf("%s %s\n", kProgram, MARROWIND_VERSION);
        else
            continue;
        return standardOutputWritten(kProgram) ? 0 : 1;
    }
    return std::nullopt;
}

// While the application object is made, Qt's messages about the window system are held back:
// when no window system can be reached (no display server, a DISPLAY that leads nowhere) Qt
// gives up with a fatal message and aborts, and the user gets one line that says so instead.
// Held-back messages of a start that worked are passed on afterwards.
QtMessageHandler g_previousHandler = nullptr;
struct HeldBack
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldBack> g_heldBack;
QString g_windowSystemProblem;
bool g_platformSaidWhy = false;

void whileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool aboutWindowSystem =
        std::string_view(context.category ? context.category : "").starts_with("qt.qpa");
    if (type == QtFatalMsg) {
        const QString reason = g_windowSystemProblem.isEmpty()
                                   ? text.section(QLatin1Char('\n'), 0, 0)
                                   : g_windowSystemProblem;
        CommandLine::complain(kProgram, QStringLiteral("cannot open a window: %1").arg(reason));
        std::_Exit(1);
    }
    if (aboutWindowSystem && type != QtDebugMsg) {
        // A platform's own reason ("could not connect to display :1") tells more than the
        // plugin loader's ("Could not load the Qt platform plugin").
        const bool loader = std::string_view(context.category) == "qt.qpa.plugin";
        if (g_windowSystemProblem.isEmpty() || (!loader && !g_platformSaidWhy)) {
            g_windowSystemProblem = text.trimmed();
            g_platformSaidWhy = !loader;
        }
        g_heldBack.push_back({type, context.category, text});
        return;
    }
    g_previousHandler(type, context, text);
}

} // namespace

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
    openClosedStandardStreams();
    if (const std::optional<int> answered = answerStandardOptions(argc, argv))
        return *answered;
    FileTypes1::Initialize();
    g_previousHandler = qInstallMessageHandler(whileStarting);
    App app(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    for (const HeldBack& message : g_heldBack) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        g_previousHandler(message.type, context, message.text);
    }
    g_heldBack.clear();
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
