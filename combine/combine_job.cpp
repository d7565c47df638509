#include "combine/combine_job.h"

#include "platform/event_yield.h"
#include "platform/io_exception.h"
#include "platform/message_box.h"
#include "platform/output_file.h"
#include "platform/shell.h"
#include "platform/termination.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the job tells a terminal stays English, like the other command-line tools' texts; what
// it tells the window is translated in the context "combineFiles".
QString untranslated(const char* text)
{
    return QString::fromUtf8(text);
}

QString shownPath(const std::string& path)
{
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

// The window's texts.
QString fileAccessError(int errorCode)
{
    return QCoreApplication::translate("combineFiles",
                                       "File Access Error. Contact us. the errors are output: %1")
        .arg(errorCode);
}
QString unusableName(const std::string& outputName)
{
    // A NUL is shown as the symbol for it, so the name shows whole.
    QString shown = shownPath(outputName);
    shown.replace(QChar(0), QChar(0x2400));
    return QCoreApplication::translate(
               "combineFiles", "\u201C%1\u201D cannot be used as the name of the output file. "
                               "Please choose a name without \u201C/\u201D or NUL characters.")
        .arg(shown);
}
QString noOutputFolder()
{
    return QCoreApplication::translate("combineFiles", "Please select an output folder first.");
}
QString missingOutputFolder(const std::string& folder)
{
    return QCoreApplication::translate("combineFiles",
                                       "The output folder \u201C%1\u201D cannot be found. "
                                       "Please select the output folder again.")
        .arg(shownPath(folder));
}
QString notAFolder(const std::string& folder)
{
    return QCoreApplication::translate(
               "combineFiles",
               "\u201C%1\u201D is not a folder. Please select another output folder.")
        .arg(shownPath(folder));
}
QString cannotWrite(const std::string& file, const std::string& reason)
{
    return QCoreApplication::translate("combineFiles",
                                       "The output file \u201C%1\u201D cannot be written: %2.")
        .arg(shownPath(file), shownPath(reason));
}
QString outputBusy(const std::string& file)
{
    return QCoreApplication::translate(
               "combineFiles", "The output file \u201C%1\u201D is being written by another job.")
        .arg(shownPath(file));
}
QString cannotStartShell(const std::string& reason)
{
    return QCoreApplication::translate("combineFiles",
                                       "File Access Error. No files were combined: %1.")
        .arg(shownPath(reason));
}
QString toolMissing(const std::string& tool)
{
    return QCoreApplication::translate(
               "combineFiles",
               "The command \u201C%1\u201D cannot be found, so no files were combined.")
        .arg(shownPath(tool));
}
QString changedByAnother()
{
    return QCoreApplication::translate(
        "combineFiles",
        "The output file was changed by another program during the job; it was left as "
        "it is.");
}
QString emptyFileLeft(const std::string& file)
{
    return QCoreApplication::translate(
               "combineFiles",
               "The output file \u201C%1\u201D could not be removed; an empty file was left.")
        .arg(shownPath(file));
}
QString oldFileKept(const std::string& file)
{
    return QCoreApplication::translate("combineFiles",
                                       "The earlier output file could not be put back in its "
                                       "place; it was kept as \u201C%1\u201D.")
        .arg(shownPath(file));
}

// The text with control characters (a newline, say) as "?", so that it stays on one line.
QString onOneLine(QString text)
{
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return text;
}

// A name for a terminal line: in single quotes, on one line.
QString quoted(const std::string& name)
{
    return QLatin1Char('\'') +
           onOneLine(QString::fromLocal8Bit(name.data(), qsizetype(name.size()))) +
           QLatin1Char('\'');
}

// What the terminal is told of a failure, before any note on the output.
QString terminalText(const CombineFailure& failure, const std::string& inputFolder,
                     const std::string& outputFolder)
{
    using Kind = CombineFailure::Kind;
    const auto given = [](const std::string& typed, const std::string& path) {
        return quoted(typed.empty() && !path.empty() ? path : typed);
    };
    const QString reason = QString::fromLocal8Bit(failure.reason.c_str());
    switch (failure.kind) {
    case Kind::NoOutputFolder:
    case Kind::OutputFolderMissing:
        return untranslated("cannot find the output folder %1: %2")
            .arg(given(outputFolder, failure.path), reason);
    case Kind::OutputFolderNotAFolder:
        return untranslated("cannot use %1 as the output folder: %2")
            .arg(given(outputFolder, failure.path), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    case Kind::UnusableName:
        return untranslated(
                   "%1 cannot be used as the output file's name: it may not hold '/' or NUL")
            .arg(quoted(failure.path));
    case Kind::OutputUnwritable:
        return untranslated("cannot write %1: %2").arg(quoted(failure.path), reason);
    case Kind::OutputBusy:
        return untranslated("cannot write %1: another job is writing to it")
            .arg(quoted(failure.path));
    case Kind::ShellCannotStart:
        return reason;
    case Kind::ToolMissing:
        return untranslated("cannot find the command %1; no files were combined")
            .arg(quoted(failure.path));
    case Kind::InputUnlisted:
        return untranslated("cannot list %1: %2").arg(given(inputFolder, failure.path), reason);
    case Kind::InputUnreadable:
        return reason;
    case Kind::ShellDied:
        return untranslated("the shell running the commands ended unexpectedly (status %1)")
            .arg(failure.errorCode);
    case Kind::Cancelled:
        return untranslated("cancelled");
    }
    return reason;
}

// Why the output file cannot be addressed, if it cannot.
std::optional<CombineFailure> outputProblem(const FolderItem& outputFolder,
                                            const std::string& outputName)
{
    using Kind = CombineFailure::Kind;
    if (outputFolder.isNil())
        return CombineFailure{Kind::NoOutputFolder, {}, std::strerror(ENOENT)};
    const std::string folder = outputFolder.path().string();
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return CombineFailure{Kind::OutputFolderMissing, folder, std::strerror(errno)};
    if (!S_ISDIR(info.st_mode))
        return CombineFailure{Kind::OutputFolderNotAFolder, folder};
    if (outputName.empty() || outputName == "." || outputName == ".." ||
        outputName.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return CombineFailure{Kind::UnusableName, outputName};
    return std::nullopt;
}

// True for an entry the job appends: resolved, plain text, and not the output file itself
// (whatever name or link reaches it).
bool isFileToCombine(const FolderItem& entry, const FolderItem& outputFile)
{
    return entry && equalsIgnoringCase(entry.Type(), "text/plain") && !entry.IsSameItem(outputFile);
}

CombineFailure::Note noteFor(OutputFile::Restored restored)
{
    switch (restored) {
    case OutputFile::Restored::AsItWas:
        break;
    case OutputFile::Restored::KeptChanged:
        return CombineFailure::Note::ChangedByAnother;
    case OutputFile::Restored::LeftEmpty:
        return CombineFailure::Note::EmptyFileLeft;
    case OutputFile::Restored::OldFileAside: // told through the failure's oldFilePath
        break;
    }
    return CombineFailure::Note::None;
}

// Whether the file holds anything, as far as its size tells.
bool hasBytes(const FolderItem& file)
{
    std::error_code unknown;
    const std::uintmax_t size = fs::file_size(file.path(), unknown);
    return !unknown && size > 0;
}

std::string separatorFor(const std::string& extension)
{
    if (equalsIgnoringCase(extension, ".txt"))
        return "\t";
    if (equalsIgnoringCase(extension, ".csv"))
        return ",";
    return {};
}

std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string field = "\"";
    for (char c : text) {
        field += c;
        if (c == '"')
            field += '"';
    }
    return field + "\"";
}

} // namespace

bool usesAppendTool(const CombineOptions& options)
{
    return options.checkHeaders || options.ensureNewline || options.stripByteOrderMarks ||
           (options.add_filename && !options.fileColumnName.empty());
}

std::string combineCommand(const CommandParts& parts, const CombineOptions& options)
{
    const bool dropHeader = options.skip_header && !parts.firstFile;
    const std::string& input = parts.inputShellPath;
    const std::string& output = parts.outputShellPath;
    if (!usesAppendTool(options)) {
        if (!options.add_filename)
            return (dropHeader ? "tail -n +2 " : "cat ") + input + " >> " + output;
        // The prefix is one shell word however it is written: a name without ' gives exactly
        // 'name<separator>'.
        const std::string prefixed = "lam -s '" + shellQuoteBody(parts.prefix) + "' " + input;
        return prefixed + (dropHeader ? " | tail -n +2 >> " : " >> ") + output;
    }
    std::string line = "marrowind-append";
    if (options.checkHeaders && !parts.referenceShellPath.empty())
        line += " --same-first-line-as " + parts.referenceShellPath;
    if (dropHeader)
        line += " --skip-first-line";
    if (options.stripByteOrderMarks)
        line += " --strip-bom";
    if (options.add_filename) {
        line += " --prefix " + shellQuote(parts.prefix);
        if (!options.fileColumnName.empty() && !dropHeader)
            line += " --first-prefix " + shellQuote(parts.headerPrefix);
    } else if (options.ensureNewline) {
        line += " --end-last-line";
    }
    return line + " " + input + " >> " + output;
}

namespace {

// Every tool that combineCommand's lines run. Each is an external program that only reads its
// files and writes its output, so the job's shell runs these lines in place, without a
// subshell of their own (Shell::inPlaceTools); a tool that a line comes to run belongs here.
const std::vector<std::string> kLineTools = {"cat", "tail", "lam", "marrowind-append"};

// The tools that the command lines of a job of files files run.
std::vector<std::string> toolsFor(const CombineOptions& options, int files)
{
    if (usesAppendTool(options))
        return {"marrowind-append"};
    std::vector<std::string> tools;
    if (options.add_filename)
        tools.emplace_back("lam");
    else
        tools.emplace_back("cat");
    if (options.skip_header && files > 1)
        tools.emplace_back("tail");
    return tools;
}

// One run of combineFiles, in its steps: validate, list the input folder, check the tools, then
// for each entry open the output (at the first file) and run its command, and put the output
// back when the job ends early. Each step answers nullopt to go on, or the job's answer once
// it has ended.
class CombineJob
{
public:
    CombineJob(FolderItem sourceFolder, FolderItem outputFolder, std::string outputName,
               std::string extension, CombineOptions options, CombineMonitor& monitor)
        : m_sourceFolder(std::move(sourceFolder)), m_outputFolder(std::move(outputFolder)),
          m_outputName(std::move(outputName)), m_extension(std::move(extension)),
          m_options(std::move(options)), m_monitor(monitor)
    {}
    CombineJob(const CombineJob&) = delete;
    CombineJob& operator=(const CombineJob&) = delete;

    int run();

private:
    std::optional<int> validate();
    std::optional<int> list();
    // Before the output is touched, and again when a command's tool was not found (status
    // 127): ends the job when a tool it needs is missing, after taking back what was written
    // with takeBack.
    std::optional<int> checkTools(bool takeBack);
    std::optional<int> openOutput();
    std::optional<int> runEntry(int index);
    std::optional<int> runFile(const FolderItem& entry);
    int succeeded();

    int report(const CombineFailure& failure);
    // Ends the shell before the output is touched, so that nothing of it can still be writing;
    // then, with takeBack (always once a replacing job has set the old file aside), takes back
    // what the job wrote.
    int failed(CombineFailure failure, bool takeBack);
    int cancelled();
    bool stopWanted();
    // A tool that cannot be found fails every file alike: it is named once (checkTools).
    std::optional<std::string> missingTool();

    const FolderItem m_sourceFolder;
    const FolderItem m_outputFolder;
    const std::string m_outputName;
    const std::string m_extension;
    const CombineOptions m_options;
    CombineMonitor& m_monitor;

    FolderItem m_outputFile;
    std::string m_outputPath;
    std::optional<OutputFile> m_output;
    std::optional<Shell> m_shell;
    bool m_stopping = false;
    int m_entryCount = 0;
    // By index of the listing: the display name of a file to combine, empty for other entries.
    std::vector<std::string> m_listed;
    int m_total = 0;   // files to combine in the listing
    int m_started = 0; // files whose command has run; the first one's header row is kept
    int m_combined = 0;
    // With checkHeaders: the first file combined that had a first line (CommandParts).
    std::string m_referenceShellPath;
};

int CombineJob::run()
{
    if (const std::optional<int> ended = validate())
        return *ended;
    try {
        if (const std::optional<int> ended = list())
            return *ended;
        if (const std::optional<int> ended = m_total > 0 ? checkTools(false) : std::nullopt)
            return *ended;
        for (int j = 1; j <= m_entryCount; ++j) {
            if (const std::optional<int> ended = runEntry(j))
                return *ended;
        }
        return succeeded();
    } catch (const IOException& failure) {
        using Kind = CombineFailure::Kind;
        const bool shellDied = m_shell->Interrupted();
        return failed({shellDied ? Kind::ShellDied : Kind::InputUnreadable, {}, failure.what()},
                      false);
    }
}

std::optional<int> CombineJob::validate()
{
    using Kind = CombineFailure::Kind;
    if (const std::optional<CombineFailure> problem = outputProblem(m_outputFolder, m_outputName))
        return report(*problem);
    m_outputFile = GetFolderItem(m_outputFolder.AbsolutePath() + m_outputName);
    m_outputPath = m_outputFile.path().string();
    m_output.emplace(m_outputFile.path());
    // Never opened, so a reader waiting on a named pipe there is not disturbed.
    if (const std::string reason = m_output->unsuitable(); !reason.empty())
        return report({Kind::OutputUnwritable, m_outputPath, reason});
    try {
        // Lines of cat run fastest in ksh93 with cat built in; lines of tail, lam and
        // marrowind-append, which start their tool anyway, in /bin/sh.
        const bool catLines =
            !m_options.skip_header && !m_options.add_filename && !usesAppendTool(m_options);
        m_shell.emplace(catLines ? ShellFor::CatLines : ShellFor::ToolLines);
    } catch (const IOException& failure) {
        return report({Kind::ShellCannotStart, {}, failure.what()});
    }
    // A long command keeps the window alive and can be cancelled.
    m_shell->whileWaiting = [this] {
        cooperativeYield();
        return !stopWanted();
    };
    m_shell->inPlaceTools = kLineTools;
    return std::nullopt;
}

std::optional<int> CombineJob::list()
{
    try {
        m_entryCount = m_sourceFolder.Count();
    } catch (const IOException& failure) {
        return failed({CombineFailure::Kind::InputUnlisted, m_sourceFolder.path().string(),
                       std::strerror(failure.errorNumber())},
                      false);
    }
    // The listing is a snapshot: an output file created in the input folder by the job never
    // shifts, hides or repeats another entry. The files to combine are noted as it was taken,
    // so that one gone by its turn is told of.
    m_listed.assign(size_t(m_entryCount), std::string());
    for (int j = 1; j <= m_entryCount; ++j) {
        const FolderItem entry = m_sourceFolder.Item(j);
        if (isFileToCombine(entry, m_outputFile)) {
            m_listed[size_t(j) - 1] = entry.DisplayName();
            ++m_total;
        }
    }
    return std::nullopt;
}

std::optional<int> CombineJob::checkTools(bool takeBack)
{
    const std::optional<std::string> missing = missingTool();
    if (m_stopping)
        return cancelled();
    if (m_shell->Interrupted())
        throw IOException("the shell died", 0);
    if (missing)
        return failed({CombineFailure::Kind::ToolMissing, *missing}, takeBack);
    return std::nullopt;
}

std::optional<int> CombineJob::openOutput()
{
    using Kind = CombineFailure::Kind;
    // Another job on the same file: wait for it, or not, as the caller says.
    bool waiting = false;
    std::string reason;
    for (OutputFile::Opening opening = m_output->open(reason);
         opening != OutputFile::Opening::Opened; opening = m_output->open(reason)) {
        if (opening == OutputFile::Opening::Failed)
            return failed({Kind::OutputUnwritable, m_outputPath, reason}, false);
        if (!waiting && !m_monitor.waitForOutput(m_outputPath))
            return failed({Kind::OutputBusy, m_outputPath}, false);
        waiting = true;
        waitUnlessTerminated(50);
        cooperativeYield();
        if (stopWanted())
            return cancelled();
    }
    if (m_options.replaceOutput && !m_output->replaceWithEmpty(reason))
        return failed({Kind::OutputUnwritable, m_outputPath, reason}, false);
    return std::nullopt;
}

std::optional<int> CombineJob::runEntry(int index)
{
    const FolderItem entry = m_sourceFolder.Item(index);
    if (isFileToCombine(entry, m_outputFile)) {
        if (const std::optional<int> ended = runFile(entry))
            return ended;
    } else if (const std::string& listed = m_listed[size_t(index) - 1]; !listed.empty()) {
        m_monitor.fileVanished(listed);
    }
    cooperativeYield();
    if (stopWanted())
        return cancelled();
    return std::nullopt;
}

std::optional<int> CombineJob::runFile(const FolderItem& entry)
{
    using Kind = CombineFailure::Kind;
    const bool firstFile = ++m_started == 1;
    if (firstFile) {
        if (const std::optional<int> ended = openOutput())
            return ended;
    }
    const std::string name = entry.DisplayName();
    m_monitor.fileStarting(m_started, std::max(m_total, m_started), name);
    // Gone or replaced since the last command: nothing more is written there.
    if (const std::string problem = m_output->writeProblem(false); !problem.empty())
        return failed({Kind::OutputUnwritable, m_outputPath, problem}, true);
    // A cat line appends its input whole: anything else appended meanwhile is another
    // program's. (What the other tools append cannot be told without reading.)
    const bool copiesWhole = !usesAppendTool(m_options) && !m_options.add_filename &&
                             !(m_options.skip_header && !firstFile);
    std::error_code unknown;
    const std::uintmax_t inputSize = copiesWhole ? fs::file_size(entry.path(), unknown) : 0;
    const CommandParts parts{entry.ShellPath(),
                             m_outputFile.ShellPath(),
                             rowPrefix(name, m_extension),
                             rowPrefix(m_options.fileColumnName, m_extension),
                             firstFile,
                             m_referenceShellPath};
    m_output->commandStarting();
    m_shell->Execute(combineCommand(parts, m_options));
    int errorCode = m_shell->ErrorCode();
    const bool ranWhole = copiesWhole && !unknown && errorCode == 0 && !m_stopping;
    // What the command wrote is the job's, even when it was stopped.
    const off_t appended =
        m_output->commandEnded(ranWhole ? std::optional<off_t>(off_t(inputSize)) : std::nullopt);
    // A cat that appended less than its file holds did not read all of it, even if it says it
    // did: ksh93's built-in cat takes a read error for the end of its file.
    if (ranWhole && appended < off_t(inputSize))
        errorCode = 1;
    if (m_stopping)
        return cancelled();
    if (m_shell->Interrupted())
        throw IOException("the shell died under a command", 0);
    const bool leftOut = m_options.checkHeaders && !parts.referenceShellPath.empty() &&
                         errorCode == kFirstLinesDiffer;
    if (const std::string problem = m_output->writeProblem(errorCode != 0 && !leftOut);
        !problem.empty())
        return failed({Kind::OutputUnwritable, m_outputPath, problem}, true);
    if (errorCode == 127) {
        if (const std::optional<int> ended = checkTools(true))
            return ended;
    }
    if (leftOut) {
        m_monitor.fileLeftOut(name);
        return std::nullopt;
    }
    ++m_combined;
    if (errorCode != 0)
        m_monitor.fileFailed(name, errorCode);
    else if (m_options.checkHeaders && m_referenceShellPath.empty() && hasBytes(entry))
        m_referenceShellPath = parts.inputShellPath;
    return std::nullopt;
}

int CombineJob::succeeded()
{
    m_shell.reset();
    m_output->dropOldFile();
    m_monitor.jobEnding();
    return m_combined;
}

int CombineJob::report(const CombineFailure& failure)
{
    m_monitor.jobEnding();
    m_monitor.jobFailed(failure);
    return -1;
}

int CombineJob::failed(CombineFailure failure, bool takeBack)
{
    failure.errorCode = m_shell ? m_shell->ErrorCode() : 0;
    m_shell.reset();
    if (takeBack || m_output->replaced())
        failure.note = noteFor(m_output->restore());
    failure.outputPath = m_outputPath;
    failure.oldFilePath = m_output->oldFilePath();
    return report(failure);
}

int CombineJob::cancelled()
{
    m_shell.reset();
    const CombineFailure::Note note = noteFor(m_output->restore());
    const std::string oldFile = m_output->oldFilePath();
    if (note != CombineFailure::Note::None || !oldFile.empty())
        return report({CombineFailure::Kind::Cancelled, {}, {}, 0, note, m_outputPath, oldFile});
    m_monitor.jobEnding();
    return kCombineCancelled;
}

bool CombineJob::stopWanted()
{
    m_stopping = m_stopping || m_monitor.cancelRequested() || terminationSignal() != 0;
    return m_stopping;
}

std::optional<std::string> CombineJob::missingTool()
{
    for (const std::string& tool : toolsFor(m_options, m_total)) {
        const bool found = m_shell->Finds(tool);
        if (m_stopping || m_shell->Interrupted())
            return std::nullopt;
        if (!found)
            return tool;
    }
    return std::nullopt;
}

} // namespace

std::string rowPrefix(const std::string& displayName, const std::string& extension)
{
    const std::string separator = separatorFor(extension);
    return (separator == "," ? csvField(displayName) : displayName) + separator;
}

std::vector<FolderItem> filesToCombine(const FolderItem& sourceFolder,
                                       const FolderItem& outputFolder,
                                       const std::string& targetFilename,
                                       const std::string& extension)
{
    const std::string outputName = targetFilename + extension;
    FolderItem outputFile;
    if (!outputProblem(outputFolder, outputName))
        outputFile = GetFolderItem(outputFolder.AbsolutePath() + outputName);
    std::vector<FolderItem> files;
    const int count = sourceFolder.Count();
    for (int j = 1; j <= count; ++j) {
        FolderItem entry = sourceFolder.Item(j);
        if (isFileToCombine(entry, outputFile))
            files.push_back(std::move(entry));
    }
    return files;
}

QString leftOutMessage(const std::vector<std::string>& names)
{
    constexpr size_t kNamed = 10;
    QString text =
        names.size() == 1
            ? QCoreApplication::translate("combineFiles",
                                          "This file was left out: its first line differs from "
                                          "the first file's.")
            : QCoreApplication::translate("combineFiles",
                                          "These %1 files were left out: their first lines "
                                          "differ from the first file's.")
                  .arg(names.size());
    text += QLatin1Char('\n');
    for (size_t i = 0; i < names.size() && i < kNamed; ++i)
        text += QLatin1Char('\n') + onOneLine(shownPath(names[i]));
    if (names.size() > kNamed)
        text +=
            QLatin1Char('\n') +
            QCoreApplication::translate("combineFiles", "and %1 more").arg(names.size() - kNamed);
    return text;
}

QString leftOutLine(const std::string& name)
{
    return untranslated("left out %1: its first line differs from the first file's")
        .arg(quoted(name));
}

QString windowMessage(const CombineFailure& failure)
{
    using Kind = CombineFailure::Kind;
    QString message;
    switch (failure.kind) {
    case Kind::NoOutputFolder:
        message = noOutputFolder();
        break;
    case Kind::OutputFolderMissing:
        message = missingOutputFolder(failure.path);
        break;
    case Kind::OutputFolderNotAFolder:
        message = notAFolder(failure.path);
        break;
    case Kind::UnusableName:
        message = unusableName(failure.path);
        break;
    case Kind::OutputUnwritable:
        message = cannotWrite(failure.path, failure.reason);
        break;
    case Kind::OutputBusy:
        message = outputBusy(failure.path);
        break;
    case Kind::ShellCannotStart:
        message = cannotStartShell(failure.reason);
        break;
    case Kind::ToolMissing:
        message = toolMissing(failure.path);
        break;
    case Kind::InputUnlisted:
    case Kind::InputUnreadable:
    case Kind::ShellDied:
        message = fileAccessError(failure.errorCode);
        break;
    case Kind::Cancelled:
        break;
    }
    QStringList sentences{message};
    if (failure.note == CombineFailure::Note::ChangedByAnother)
        sentences << changedByAnother();
    else if (failure.note == CombineFailure::Note::EmptyFileLeft)
        sentences << emptyFileLeft(failure.outputPath);
    if (!failure.oldFilePath.empty())
        sentences << oldFileKept(failure.oldFilePath);
    sentences.removeAll(QString());
    return sentences.join(QLatin1Char(' '));
}

QString terminalMessage(const CombineFailure& failure, const std::string& inputFolder,
                        const std::string& outputFolder)
{
    QString text = terminalText(failure, inputFolder, outputFolder);
    switch (failure.note) {
    case CombineFailure::Note::None:
        break;
    case CombineFailure::Note::ChangedByAnother:
        text = untranslated(
                   "%1; the output file was changed by another program during the job; it was "
                   "left as it is")
                   .arg(text);
        break;
    case CombineFailure::Note::EmptyFileLeft:
        text = untranslated("%1; %2 could not be removed; an empty file was left")
                   .arg(text, quoted(failure.outputPath));
        break;
    }
    if (!failure.oldFilePath.empty())
        text = untranslated("%1; the earlier output file could not be put back; it was kept as %2")
                   .arg(text, quoted(failure.oldFilePath));
    return text;
}

void CombineMonitor::fileStarting(int, int, const std::string&) {}
void CombineMonitor::fileFailed(const std::string&, int) {}
void CombineMonitor::fileVanished(const std::string&) {}
void CombineMonitor::fileLeftOut(const std::string&) {}
bool CombineMonitor::waitForOutput(const std::string&)
{
    return true;
}
bool CombineMonitor::cancelRequested()
{
    return false;
}
void CombineMonitor::jobEnding() {}
void CombineMonitor::jobFailed(const CombineFailure& failure)
{
    MsgBox(windowMessage(failure));
}

int combineFiles(FolderItem sourceFolder, FolderItem outputFolder, std::string targetFilename,
                 std::string extension, CombineOptions options, CombineMonitor* monitor)
{
    CombineMonitor unwatched;
    std::string outputName = targetFilename + extension;
    CombineJob job(std::move(sourceFolder), std::move(outputFolder), std::move(outputName),
                   std::move(extension), std::move(options),
                   monitor != nullptr ? *monitor : unwatched);
    return job.run();
}
