// marrowind-combine: the combine job without the window, for scripts and terminals.

#include "combine/combine_job.h"
#include "combine/file_types1.h"

#include "platform/command_line.h"
#include "platform/termination.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kProgram = "marrowind-combine";

QString tr(const char* text)
{
    return QCoreApplication::translate("marrowind-combine", text);
}

QString usage()
{
    return tr(
        "usage: marrowind-combine [--name NAME] [--ext .txt|.csv] [--skip-header] "
        "[--add-filename]\n"
        "                         INPUT_DIR OUTPUT_DIR\n"
        "\n"
        "Appends every plain-text file of INPUT_DIR, in the order a file manager lists them, to\n"
        "OUTPUT_DIR/NAME.EXT (created when missing, otherwise added to).\n"
        "\n"
        "  --name NAME       the output file's name without extension (default: OutputFile);\n"
        "                    --name=NAME works too\n"
        "  --ext .txt|.csv   the output file's extension (default: .txt)\n"
        "  --skip-header     skip the first line (header row) of every file except the first\n"
        "  --add-filename    put the input file's name and a TAB (.txt) or comma (.csv) in front\n"
        "                    of every row\n"
        "  -h, --help        show this text\n"
        "  --version         show the program's version\n"
        "\n"
        "Exit status: 0 when every file was combined; 1 when a file could not be read (the others\n"
        "are combined), or the job failed or was cancelled; 2 on bad usage; 128 + the signal's\n"
        "number (130 for Ctrl+C) when interrupted, after the output file was put back as it "
        "was.\n");
}

// Counts the files that could not be read and, on a terminal, shows which file the job is at.
class Progress : public CombineMonitor
{
public:
    int failures = 0;

    // The counter changes at most ten times a second (and at the last file): a terminal need
    // not be woken for every one of thousands of small files.
    void fileStarting(int number, int total, const std::string&) override
    {
        if (!m_onTerminal)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (number != 1 && number != total && now - m_shown < std::chrono::milliseconds(100))
            return;
        m_shown = now;
        CommandLine::print(stderr, QLatin1Char('\r') +
                                       tr("Combining file %1 of %2").arg(number).arg(total));
        std::fflush(stderr);
    }
    void fileFailed(const std::string&, int) override { ++failures; }
    void jobEnding() override
    {
        if (m_onTerminal)
            std::fputs("\r\033[K", stderr); // clears the counter's line
    }

private:
    const bool m_onTerminal = isatty(STDERR_FILENO) == 1;
    std::chrono::steady_clock::time_point m_shown;
};

} // namespace

using namespace CommandLine;

int main(int argc, char** argv)
{
    const QStringList arguments = CommandLine::arguments(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"),
                                  QStringLiteral("OutputFile"));
    const QCommandLineOption extension(QStringLiteral("ext"), QString(), QStringLiteral("EXT"),
                                       QStringLiteral(".txt"));
    const QCommandLineOption skipHeader(QStringLiteral("skip-header"));
    const QCommandLineOption addFilename(QStringLiteral("add-filename"));
    parser.addOptions({name, extension, skipHeader, addFilename});
    addStandardOptions(parser);
    if (!parser.parse(arguments))
        return badUsage(
            kProgram,
            parseProblem(parser, arguments, {QStringLiteral("--name"), QStringLiteral("--ext")}));
    if (const std::optional<int> answered =
            answerStandardOptions(parser, kProgram, MARROWIND_VERSION, usage()))
        return *answered;
    const QStringList folders = parser.positionalArguments();
    if (folders.size() < 2)
        return badUsage(kProgram, tr("INPUT_DIR and OUTPUT_DIR are required"));
    if (folders.size() > 2)
        return badUsage(kProgram, tr("too many folders"));
    // Given twice, the last one counts.
    const QString chosenExtension = parser.values(extension).constLast();
    if (chosenExtension != QLatin1String(".txt") && chosenExtension != QLatin1String(".csv"))
        return badUsage(kProgram, tr("--ext must be .txt or .csv"));

    FileTypes1::Initialize();
    catchTerminationSignals();
    Progress progress;
    const int combined =
        combineFiles(GetFolderItem(toBytes(folders[0])), GetFolderItem(toBytes(folders[1])),
                     toBytes(parser.values(name).constLast()), toBytes(chosenExtension),
                     parser.isSet(skipHeader), parser.isSet(addFilename), &progress);
    if (combined == kCombineCancelled) {
        complain(kProgram, tr("cancelled; the output file is as it was"));
        return terminationSignal() != 0 ? 128 + terminationSignal() : 1;
    }
    if (combined < 0)
        return 1;
    print(stdout, tr("%1 files checked and combined.").arg(combined) + QLatin1Char('\n'));
    if (progress.failures > 0) {
        const QString problem = progress.failures == 1
                                    ? tr("1 file could not be read")
                                    : tr("%1 files could not be read").arg(progress.failures);
        complain(kProgram, problem);
        return 1;
    }
    return 0;
}
