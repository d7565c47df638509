// marrowind-combine: the combine job without the window, for scripts and terminals.

#include "combine/combine_job.h"
#include "combine/file_types1.h"

#include "platform/command_line.h"
#include "platform/io_exception.h"
#include "platform/shell.h"
#include "platform/standard_streams.h"
#include "platform/termination.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Passed as the program's name to every complaint, usage error and output check below.
constexpr const char* kProgram = "marrowind-combine";

// Looks text up in the "marrowind-combine" context, the same context the longer messages below
// name directly.
QString tr(const char* text)
{
    return QCoreApplication::translate("marrowind-combine", text);
}

// Handed to answerStandardOptions for --help. Its exit statuses are the ones main produces: 1 for
// any reported problem, 128 plus the signal when interrupted.
QString usage()
{
    return QCoreApplication::translate(
        "marrowind-combine",
        "usage: marrowind-combine [--name NAME] [--ext .txt|.csv] [--skip-header] "
        "[--add-filename]\n"
        "                         [--check-headers] [--ensure-newline] [--strip-bom] "
        "[--replace]\n"
        "                         [--filename-header NAME] [--no-wait] INPUT_DIR OUTPUT_DIR\n"
        "       marrowind-combine --list [-0] [--name NAME] [--ext .txt|.csv] INPUT_DIR "
        "OUTPUT_DIR\n"
        "\n"
        "Appends every plain-text file of INPUT_DIR, in the order a file manager lists them, to\n"
        "OUTPUT_DIR/NAME.EXT (created when missing, otherwise added to). The files are joined\n"
        "byte for byte: a last line without a line end runs into the next file's first line\n"
        "unless --add-filename or --ensure-newline is given.\n"
        "\n"
        "  --name NAME       the output file's name without extension (default: OutputFile);\n"
        "                    --name=NAME works too\n"
        "  --ext .txt|.csv   the output file's extension (default: .txt)\n"
        "  --skip-header     skip the first line (header row) of every file except the first\n"
        "  --add-filename    put the input file's name and a TAB (.txt) or comma (.csv) in front\n"
        "                    of every row\n"
        "  --check-headers   leave out every file whose first line differs from the first\n"
        "                    file's (a byte-order mark and a CR at the line end are ignored);\n"
        "                    each one left out is named, and the exit status is 1\n"
        "  --ensure-newline  end each file with a line break when its last line has none\n"
        "  --strip-bom       leave out the UTF-8 byte-order mark at the start of each file\n"
        "  --replace         replace the output file instead of adding to it; the old one is\n"
        "                    put back when the job is interrupted or fails\n"
        "  --filename-header NAME\n"
        "                    with --add-filename: put NAME instead of the file's name in front\n"
        "                    of the header row\n"
        "  --no-wait         when another job is writing to the same output file, end at once\n"
        "                    (exit status 1) instead of waiting for it to finish\n"
        "  --list            print the files that would be combined, in order, one per line,\n"
        "                    and write nothing\n"
        "  -0, --null        with --list: end each file with a NUL instead of a line end\n"
        "  -h, --help        show this text\n"
        "  --version         show the program's version\n"
        "\n"
        "Exit status: 0 when every file was combined; 1 when a file could not be read, was gone\n"
        "by its turn or was left out (the others are combined), or the job failed, or the output\n"
        "file was in use with --no-wait, or the result could not be written; 2 on bad usage;\n"
        "128 + the signal's number (130 for Ctrl+C) when interrupted, after the job took back\n"
        "what it had added.\n");
}

// Prints the files a job would combine, in its order, each ended by end; answers the exit
// status.
int listFiles(const std::string& inputFolder, const std::string& outputFolder,
              const std::string& name, const std::string& extension, char end)
{
    // Built from the user's own text, so messages can name the folder as it was typed.
    const FolderItem folder = GetFolderItem(inputFolder);
    try {
        // The listing is tried before filesToCombine. A failure here becomes an InputUnlisted line
        // naming the folder as typed. A later failure, such as an entry that cannot be examined,
        // goes out with the exception's own text instead.
        folder.Count(); // named as the user gave it when it cannot be listed
    } catch (const IOException& failure) {
        // The failure is built field by field: kind, then path, then reason, with errorNumber
        // turned into its strerror text.
        CommandLine::complain(
            kProgram, terminalMessage({CombineFailure::Kind::InputUnlisted, folder.path().string(),
                                       std::strerror(failure.errorNumber())},
                                      inputFolder));
        return 1;
    }
    std::vector<FolderItem> files;
    try {
        // The output folder and name are passed so that the output file is not listed when it lies
        // inside the input folder.
        files = filesToCombine(folder, GetFolderItem(outputFolder), name, extension);
    } catch (const IOException& failure) {
        CommandLine::complain(kProgram, QString::fromLocal8Bit(failure.what()));
        return 1;
    }
    for (const FolderItem& file : files) {
        const std::string path = file.path().string();
        // The path's bytes are written as they are, unconverted. With -0 each path ends in a NUL,
        // so names holding line ends stay apart.
        std::fwrite(path.data(), 1, path.size(), stdout);
        std::fputc(end, stdout);
    }
    // Answers 0 only when standardOutputWritten confirms the listing reached standard output; a
    // failed write makes the status 1.
    return standardOutputWritten(kProgram) ? 0 : 1;
}

// --version: the program's version, and the shell that runs the job's commands as a job would
// choose it now: for a job whose lines are all cat ksh93 with cat built in where it is
// installed; /bin/sh otherwise, and for the other jobs (lines of tail, lam, marrowind-append).
int showVersion()
{
    std::printf("%s %s\n", kProgram, MARROWIND_VERSION);
    try {
        // Building the shell can throw IOException, for example when no shell can be started.
        // --version then reports this as a line instead of failing.
        const Shell shell(ShellFor::CatLines);
        // A built-in cat matters only to jobs whose lines are all cat. Every option that changes
        // the lines moves the job to /bin/sh.
        if (shell.catBuiltIn())
            std::printf("The commands run in %s; with --skip-header, --add-filename, "
                        "--check-headers, --ensure-newline or --strip-bom, in /bin/sh.\n",
                        shell.description().c_str());
        else
            std::printf("The commands run in %s.\n", shell.description().c_str());
    } catch (const IOException& failure) {
        std::printf("The commands cannot run: %s.\n", failure.what());
    }
    return standardOutputWritten(kProgram) ? 0 : 1;
}

// Counts the files that could not be read or were gone, tells of failures in one line each,
// and, on a terminal, shows which file the job is at.
class Progress : public CombineMonitor
{
public:
    // wait is false with --no-wait. The folders are kept as typed for terminalMessage.
    Progress(bool wait, std::string inputFolder, std::string outputFolder)
        : m_wait(wait), m_inputFolder(std::move(inputFolder)),
          m_outputFolder(std::move(outputFolder))
    {}

    // Each fileFailed adds one; main turns any count above zero into exit status 1.
    int failures = 0;
    int vanished = 0;
    // Names in the order the job reports them; main prints one line for each.
    std::vector<std::string> leftOut;

    // The counter changes at most ten times a second (and at the last file): a terminal need
    // not be woken for every one of thousands of small files.
    void fileStarting(int number, int total, const std::string&) override
    {
        // Off a terminal no counter is drawn, so redirected standard error holds only complaints.
        if (!m_onTerminal)
            return;
        const auto now = std::chrono::steady_clock::now();
        // The first and last files are always shown. Example: file 2 starting 30 ms after file 1
        // is skipped, while file 3 at 120 ms is shown. The leading CR makes each count overwrite
        // the last one.
        if (number != 1 && number != total && now - m_shown < std::chrono::milliseconds(100))
            return;
        m_shown = now;
        CommandLine::print(stderr, QLatin1Char('\r') +
                                       tr("Combining file %1 of %2").arg(number).arg(total));
        // Flushed so the count appears now rather than when the buffer fills.
        std::fflush(stderr);
    }
    void fileFailed(const std::string&, int) override { ++failures; }
    void fileVanished(const std::string&) override { ++vanished; }
    void fileLeftOut(const std::string& name) override { leftOut.push_back(name); }
    // The waiting note is printed only when the job will wait. With --no-wait this answers false,
    // the job ends with OutputBusy, and jobFailed reports it.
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
        // jobEnding runs before jobFailed, so erasing the counter here lets a failure line start
        // on a clean line.
        if (m_onTerminal)
            std::fputs("\r\033[K", stderr); // clears the counter's line
    }
    void jobFailed(const CombineFailure& failure) override
    {
        // Replaces the default message box with a single terminal line that names the folders as
        // the user typed them.
        CommandLine::complain(kProgram, terminalMessage(failure, m_inputFolder, m_outputFolder));
    }

private:
    // Checked once, when the monitor is built; isatty answers 1 only for a terminal.
    const bool m_onTerminal = isatty(STDERR_FILENO) == 1;
    const bool m_wait;
    const std::string m_inputFolder;
    const std::string m_outputFolder;
    // Starts at the epoch. File 1 is shown whatever this holds, because its number bypasses the
    // time check.
    std::chrono::steady_clock::time_point m_shown;
};

} // namespace

using namespace CommandLine;

int main(int argc, char** argv)
{
    // Runs before anything is printed or any file is opened.
    openClosedStandardStreams();
    const QStringList arguments = CommandLine::arguments(argc, argv);

    QCommandLineParser parser;
    // Takes the value NAME and defaults to OutputFile when not given.
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("NAME"),
                                  QStringLiteral("OutputFile"));
    const QCommandLineOption extension(QStringLiteral("ext"), QString(), QStringLiteral("EXT"),
                                       QStringLiteral(".txt"));
    const QCommandLineOption skipHeader(QStringLiteral("skip-header"));
    const QCommandLineOption addFilename(QStringLiteral("add-filename"));
    const QCommandLineOption noWait(QStringLiteral("no-wait"));
    const QCommandLineOption checkHeaders(QStringLiteral("check-headers"));
    const QCommandLineOption ensureNewline(QStringLiteral("ensure-newline"));
    const QCommandLineOption stripBom(QStringLiteral("strip-bom"));
    const QCommandLineOption replace(QStringLiteral("replace"));
    const QCommandLineOption filenameHeader(QStringLiteral("filename-header"), QString(),
                                            QStringLiteral("NAME"));
    const QCommandLineOption list(QStringLiteral("list"));
    // -0 and --null are one option.
    const QCommandLineOption null(QStringList{QStringLiteral("0"), QStringLiteral("null")});
    parser.addOptions({name, extension, skipHeader, addFilename, noWait, checkHeaders,
                       ensureNewline, stripBom, replace, filenameHeader, list, null});
    // Adds the help and version options that are tested for below.
    addStandardOptions(parser);
    // The three options that take a value are named to parseProblem, which words the usage error.
    if (!parser.parse(arguments))
        return badUsage(kProgram, parseProblem(parser, arguments,
                                               {QStringLiteral("--name"), QStringLiteral("--ext"),
                                                QStringLiteral("--filename-header")}));
    // --version is answered here so it can describe the shell. When --help is also given, help
    // wins through answerStandardOptions.
    if (parser.isSet(QStringLiteral("version")) && !parser.isSet(QStringLiteral("help")))
        return showVersion();
    // Holds an exit status only when a standard option was answered; otherwise the program goes
    // on.
    if (const std::optional<int> answered =
            answerStandardOptions(parser, kProgram, MARROWIND_VERSION, usage()))
        return *answered;
    const QStringList folders = parser.positionalArguments();
    // Exactly two folders are accepted; both too few and too many are bad usage.
    if (folders.size() < 2)
        return badUsage(kProgram, tr("INPUT_DIR and OUTPUT_DIR are required"));
    if (folders.size() > 2)
        return badUsage(kProgram, tr("too many folders"));
    // Given twice, the last one counts.
    const QString chosenExtension = parser.values(extension).constLast();
    // The comparison is exact, so ".CSV" is refused here even though the job picks the separator
    // ignoring case.
    if (chosenExtension != QLatin1String(".txt") && chosenExtension != QLatin1String(".csv"))
        return badUsage(kProgram, tr("--ext must be .txt or .csv"));
    CombineOptions options;
    options.skip_header = parser.isSet(skipHeader);
    options.add_filename = parser.isSet(addFilename);
    options.checkHeaders = parser.isSet(checkHeaders);
    options.ensureNewline = parser.isSet(ensureNewline);
    options.stripByteOrderMarks = parser.isSet(stripBom);
    options.replaceOutput = parser.isSet(replace);
    if (parser.isSet(filenameHeader)) {
        options.fileColumnName = toBytes(parser.values(filenameHeader).constLast());
        // An empty value would make the job fall back to the file's name. It is refused, so the
        // flag never silently does nothing.
        if (options.fileColumnName.empty())
            return badUsage(kProgram, QCoreApplication::translate(
                                          "marrowind-combine", "--filename-header needs a name"));
        // fileColumnName is used only with add_filename, so on its own it is bad usage.
        if (!options.add_filename)
            return badUsage(kProgram,
                            QCoreApplication::translate("marrowind-combine",
                                                        "--filename-header needs --add-filename"));
    }
    if (parser.isSet(null) && !parser.isSet(list))
        return badUsage(kProgram,
                        QCoreApplication::translate("marrowind-combine", "-0 needs --list"));

    // The job picks files by the text/plain type, so this must run before listing or combining. It
    // runs after the usage checks, so bad usage sets nothing up.
    FileTypes1::Initialize();
    const std::string inputFolder = toBytes(folders[0]);
    const std::string outputFolder = toBytes(folders[1]);
    const std::string outputName = toBytes(parser.values(name).constLast());
    // --list returns before signals are caught and writes nothing. Combine-only flags such as
    // --skip-header are accepted but have no effect there.
    if (parser.isSet(list))
        return listFiles(inputFolder, outputFolder, outputName, toBytes(chosenExtension),
                         parser.isSet(null) ? '\0' : '\n');
    // Caught before the job starts, so SIGTERM, SIGINT or SIGHUP cancel it through the job instead
    // of killing the program mid-write.
    catchTerminationSignals();
    Progress progress(!parser.isSet(noWait), inputFolder, outputFolder);
    const int combined = combineFiles(GetFolderItem(inputFolder), GetFolderItem(outputFolder),
                                      outputName, toBytes(chosenExtension), options, &progress);
    // Read after the job returns; it is nonzero when a signal stopped the job.
    const int signal = terminationSignal();
    // Only a clean cancel gets this line; for -1 the failure was already reported by jobFailed.
    if (combined == kCombineCancelled)
        complain(kProgram, tr("cancelled; the output file is as it was"));
    // Example: Ctrl+C sends SIGINT (2), giving 130. A signal-stopped job that could not restore
    // the output answers -1, yet still exits with 128 plus the signal.
    if (combined < 0)
        return signal != 0 ? 128 + signal : 1;
    // Printed even when some files failed. The count includes unreadable files but not files that
    // vanished or were left out.
    print(stdout, tr("%1 files checked and combined.").arg(combined) + QLatin1Char('\n'));
    // Starts from whether the summary reached standard output; each problem below can only raise
    // the status to 1.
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
    // One line per file left out, with no cap.
    for (const std::string& file : progress.leftOut) {
        complain(kProgram, leftOutLine(file));
        status = 1;
    }
    return status;
}
