// marrowind-combine: the combine job without the window, for scripts and terminals.

#include "combine/combine_job.h"
#include "combine/file_types1.h"

#include "platform/command_line.h"
#include "platform/standard_streams.h"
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
        "                         [--no-wait] INPUT_DIR OUTPUT_DIR\n"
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
        "  --no-wait         when another job is writing to the same output file, end at once\n"
        "                    (exit status 1) instead of waiting for it to finish\n"
        "  -h, --help        show this text\n"
        "  --version         show the program's version\n"
        "\n"
        "Exit status: 0 when every file was combined; 1 when a file could not be read or was gone\n"
        "by its turn (the others are combined), or the job failed, or the output file was in use\n"
        "with --no-wait, or the result could not be written; 2 on bad usage; 128 + the signal's\n"
        "number (130 for Ctrl+C) when interrupted, after the job took back what it had added.\n");
}

// Counts the files that could not be read or were gone, tells of failures in one line each,
// and, on a terminal, shows which file the job is at.
class Progress : public CombineMonitor
{
public:
    Progress(bool wait, std::string inputFolder, std::string outputFolder)
        : m_wait(wait), m_inputFolder(std::move(inputFolder)),
          m_outputFolder(std::move(outputFolder))
    {}

    int failures = 0;
    int vanished = 0;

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
    void fileVanished(const std::string&) override { ++vanished; }
    bool waitForOutput(const std::string& path) override
    {
        if (m_wait)
            CommandLine::complain(
                kProgram, tr("waiting for another job on '%1'...")
                              .arg(QString::fromLocal8Bit(path.data(), qsizetype(path.size()))));
        return m_wait;
    }
    void jobEnding() override
    {
        if (m_onTerminal)
            std::fputs("\r\033[K", stderr); // clears the counter's line
    }
    void jobFailed(const CombineFailure& failure) override
    {
        CommandLine::complain(kProgram, terminalMessage(failure, m_inputFolder, m_outputFolder));
    }

private:
    const bool m_onTerminal = isatty(STDERR_FILENO) == 1;
    const bool m_wait;
    const std::string m_inputFolder;
    const std::string m_outputFolder;
    std::chrono::steady_clock::time_point m_shown;
};

} // namespace

using namespace CommandLine;

int main(int argc, char** argv)
{
    openClosedStandardStreams();
    const QStringList arguments = CommandLine::arguments(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"),
                                  QStringLiteral("OutputFile"));
    const QCommandLineOption extension(QStringLiteral("ext"), QString(), QStringLiteral("EXT"),
                                       QStringLiteral(".txt"));
    const QCommandLineOption skipHeader(QStringLiteral("skip-header"));
    const QCommandLineOption addFilename(QStringLiteral("add-filename"));
    const QCommandLineOption noWait(QStringLiteral("no-wait"));
    parser.addOptions({name, extension, skipHeader, addFilename, noWait});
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
    const std::string inputFolder = toBytes(folders[0]);
    const std::string outputFolder = toBytes(folders[1]);
    Progress progress(!parser.isSet(noWait), inputFolder, outputFolder);
    const int combined =
        combineFiles(GetFolderItem(inputFolder), GetFolderItem(outputFolder),
                     toBytes(parser.values(name).constLast()), toBytes(chosenExtension),
                     parser.isSet(skipHeader), parser.isSet(addFilename), &progress);
    const int signal = terminationSignal();
    if (combined == kCombineCancelled)
        complain(kProgram, tr("cancelled; the output file is as it was"));
    if (combined < 0)
        return signal != 0 ? 128 + signal : 1;
    print(stdout, tr("%1 files checked and combined.").arg(combined) + QLatin1Char('\n'));
    int status = standardOutputWritten(kProgram) ? 0 : 1;
    if (progress.failures > 0) {
        const QString problem = progress.failures == 1
                                    ? tr("1 file could not be read")
                                    : tr("%1 files could not be read").arg(progress.failures);
        complain(kProgram, problem);
        status = 1;
    }
    if (progress.vanished > 0) {
        const QString problem =
            progress.vanished == 1
                ? tr("1 file was gone from the input folder by its turn and was not combined")
                : tr("%1 files were gone from the input folder by their turn and were not "
                     "combined")
                      .arg(progress.vanished);
        complain(kProgram, problem);
        status = 1;
    }
    return status;
}
