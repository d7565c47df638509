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
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Messages of the combine job.
QString tr(const char* text)
{
    return QCoreApplication::translate("combineFiles", text);
}

QString shownPath(const std::string& path)
{
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

// The window's texts.
QString fileAccessError(int errorCode)
{
    return tr("File Access Error. Contact us. the errors are output: %1").arg(errorCode);
}
QString unusableName(const std::string& outputName)
{
    // A NUL is shown as the symbol for it, so the name shows whole.
    QString shown = shownPath(outputName);
    shown.replace(QChar(0), QChar(0x2400));
    return tr("\u201C%1\u201D cannot be used as the name of the output file. "
              "Please choose a name without \u201C/\u201D or NUL characters.")
        .arg(shown);
}
QString noOutputFolder()
{
    return tr("Please select an output folder first.");
}
QString missingOutputFolder(const std::string& folder)
{
    return tr("The output folder \u201C%1\u201D cannot be found. "
              "Please select the output folder again.")
        .arg(shownPath(folder));
}
QString notAFolder(const std::string& folder)
{
    return tr("\u201C%1\u201D is not a folder. Please select another output folder.")
        .arg(shownPath(folder));
}
QString cannotWrite(const std::string& file, const std::string& reason)
{
    return tr("The output file \u201C%1\u201D cannot be written: %2.")
        .arg(shownPath(file), shownPath(reason));
}
QString outputBusy(const std::string& file)
{
    return tr("The output file \u201C%1\u201D is being written by another job.")
        .arg(shownPath(file));
}
QString cannotStartShell(const std::string& reason)
{
    return tr("File Access Error. No files were combined: %1.").arg(shownPath(reason));
}
QString toolMissing(const std::string& tool)
{
    return tr("The command \u201C%1\u201D cannot be found, so no files were combined.")
        .arg(shownPath(tool));
}
QString changedByAnother()
{
    return tr("The output file was changed by another program during the job; it was left as "
              "it is.");
}
QString emptyFileLeft(const std::string& file)
{
    return tr("The output file \u201C%1\u201D could not be removed; an empty file was left.")
        .arg(shownPath(file));
}

// A name for a terminal line: in single quotes, control characters (a newline, say) as "?", so
// that the line stays one line.
QString quoted(const std::string& name)
{
    QString shown = QString::fromLocal8Bit(name.data(), qsizetype(name.size()));
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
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
        return tr("cannot find the output folder %1: %2")
            .arg(given(outputFolder, failure.path), reason);
    case Kind::OutputFolderNotAFolder:
        return tr("cannot use %1 as the output folder: %2")
            .arg(given(outputFolder, failure.path), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    case Kind::UnusableName:
        return tr("%1 cannot be used as the output file's name: it may not hold '/' or NUL")
            .arg(quoted(failure.path));
    case Kind::OutputUnwritable:
        return tr("cannot write %1: %2").arg(quoted(failure.path), reason);
    case Kind::OutputBusy:
        return tr("cannot write %1: another job is writing to it").arg(quoted(failure.path));
    case Kind::ShellCannotStart:
        return reason;
    case Kind::ToolMissing:
        return tr("cannot find the command %1; no files were combined").arg(quoted(failure.path));
    case Kind::InputUnlisted:
        return tr("cannot list %1: %2").arg(given(inputFolder, failure.path), reason);
    case Kind::InputUnreadable:
        return reason;
    case Kind::ShellDied:
        return tr("the shell running the commands ended unexpectedly (status %1)")
            .arg(failure.errorCode);
    case Kind::Cancelled:
        return tr("cancelled");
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

// The tools that the command lines of a job of files files run.
std::vector<std::string> toolsFor(bool skip_header, bool add_filename, int files)
{
    std::vector<std::string> tools;
    if (add_filename)
        tools.emplace_back("lam");
    else
        tools.emplace_back("cat");
    if (skip_header && files > 1)
        tools.emplace_back("tail");
    return tools;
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
    }
    return CombineFailure::Note::None;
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

std::string rowPrefix(const std::string& displayName, const std::string& extension)
{
    const std::string separator = separatorFor(extension);
    return (separator == "," ? csvField(displayName) : displayName) + separator;
}

std::string combineCommand(const std::string& inputShellPath, const std::string& outputShellPath,
                           const std::string& prefix, bool skip_header, bool add_filename,
                           bool firstFile)
{
    const bool dropHeader = skip_header && !firstFile;
    if (!add_filename)
        return (dropHeader ? "tail -n +2 " : "cat ") + inputShellPath + " >> " + outputShellPath;
    // The prefix is one shell word however it is written: a name without ' gives exactly
    // 'name<separator>'.
    const std::string prefixed = "lam -s '" + shellQuoteBody(prefix) + "' " + inputShellPath;
    return prefixed + (dropHeader ? " | tail -n +2 >> " : " >> ") + outputShellPath;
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
    QString note;
    if (failure.note == CombineFailure::Note::ChangedByAnother)
        note = changedByAnother();
    else if (failure.note == CombineFailure::Note::EmptyFileLeft)
        note = emptyFileLeft(failure.outputPath);
    if (message.isEmpty() || note.isEmpty())
        return message + note;
    return message + QLatin1Char(' ') + note;
}

QString terminalMessage(const CombineFailure& failure, const std::string& inputFolder,
                        const std::string& outputFolder)
{
    const QString text = terminalText(failure, inputFolder, outputFolder);
    switch (failure.note) {
    case CombineFailure::Note::None:
        break;
    case CombineFailure::Note::ChangedByAnother:
        return tr("%1; the output file was changed by another program during the job; it was "
                  "left as it is")
            .arg(text);
    case CombineFailure::Note::EmptyFileLeft:
        return tr("%1; %2 could not be removed; an empty file was left")
            .arg(text, quoted(failure.outputPath));
    }
    return text;
}

void CombineMonitor::fileStarting(int, int, const std::string&) {}
void CombineMonitor::fileFailed(const std::string&, int) {}
void CombineMonitor::fileVanished(const std::string&) {}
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
                 std::string extension, bool skip_header, bool add_filename,
                 CombineMonitor* monitor)
{
    using Kind = CombineFailure::Kind;
    CombineMonitor unwatched;
    if (monitor == nullptr)
        monitor = &unwatched;
    const auto report = [&](const CombineFailure& failure) {
        monitor->jobEnding();
        monitor->jobFailed(failure);
        return -1;
    };
    const std::string outputName = targetFilename + extension;
    if (const std::optional<CombineFailure> problem = outputProblem(outputFolder, outputName))
        return report(*problem);
    const FolderItem outputFile = GetFolderItem(outputFolder.AbsolutePath() + outputName);
    const std::string outputPath = outputFile.path().string();
    OutputFile output(outputFile.path());
    // Never opened, so a reader waiting on a named pipe there is not disturbed.
    if (const std::string reason = output.unsuitable(); !reason.empty())
        return report({Kind::OutputUnwritable, outputPath, reason});

    std::optional<Shell> shell;
    try {
        shell.emplace();
    } catch (const IOException& failure) {
        return report({Kind::ShellCannotStart, {}, failure.what()});
    }
    bool stopping = false;
    const auto stopWanted = [&] {
        stopping = stopping || monitor->cancelRequested() || terminationSignal() != 0;
        return stopping;
    };
    // A long command keeps the window alive and can be cancelled.
    shell->whileWaiting = [&] {
        cooperativeYield();
        return !stopWanted();
    };
    // Ends the shell before the output is touched, so that nothing of it can still be writing;
    // then, with takeBack, takes back what the job wrote.
    const auto failed = [&](CombineFailure failure, bool takeBack) {
        failure.errorCode = shell->ErrorCode();
        shell.reset();
        if (takeBack)
            failure.note = noteFor(output.restore());
        failure.outputPath = outputPath;
        return report(failure);
    };
    const auto cancelled = [&] {
        shell.reset();
        const CombineFailure::Note note = noteFor(output.restore());
        if (note != CombineFailure::Note::None)
            return report({Kind::Cancelled, {}, {}, 0, note, outputPath});
        monitor->jobEnding();
        return kCombineCancelled;
    };

    try {
        int entryCount = 0;
        try {
            entryCount = sourceFolder.Count();
        } catch (const IOException& failure) {
            return failed({Kind::InputUnlisted, sourceFolder.path().string(),
                           std::strerror(failure.errorNumber())},
                          false);
        }
        // The listing is a snapshot: an output file created in the input folder by the job
        // never shifts, hides or repeats another entry. The files to combine are noted as it
        // was taken, so that one gone by its turn is told of.
        std::vector<std::string> listed(static_cast<size_t>(entryCount));
        int total = 0;
        for (int j = 1; j <= entryCount; ++j) {
            const FolderItem entry = sourceFolder.Item(j);
            if (isFileToCombine(entry, outputFile)) {
                listed[size_t(j) - 1] = entry.DisplayName();
                ++total;
            }
        }
        const std::vector<std::string> tools = toolsFor(skip_header, add_filename, total);
        // A tool that cannot be found (exit status 127) fails every file alike: named once, it
        // ends the job before the output is touched, or after taking back what was written.
        const auto missingTool = [&]() -> std::optional<std::string> {
            for (const std::string& tool : tools) {
                const bool found = shell->Finds(tool);
                if (stopping || shell->Interrupted())
                    return std::nullopt;
                if (!found)
                    return tool;
            }
            return std::nullopt;
        };
        if (total > 0) {
            const std::optional<std::string> missing = missingTool();
            if (stopping)
                return cancelled();
            if (shell->Interrupted())
                throw IOException("the shell died", 0);
            if (missing)
                return failed({Kind::ToolMissing, *missing}, false);
        }

        int combined = 0;
        for (int j = 1; j <= entryCount; ++j) {
            const FolderItem entry = sourceFolder.Item(j);
            if (isFileToCombine(entry, outputFile)) {
                ++combined;
                if (combined == 1) {
                    // Another job on the same file: wait for it, or not, as the caller says.
                    bool waiting = false;
                    std::string reason;
                    for (OutputFile::Opening opening = output.open(reason);
                         opening != OutputFile::Opening::Opened; opening = output.open(reason)) {
                        if (opening == OutputFile::Opening::Failed)
                            return failed({Kind::OutputUnwritable, outputPath, reason}, false);
                        if (!waiting && !monitor->waitForOutput(outputPath))
                            return failed({Kind::OutputBusy, outputPath}, false);
                        waiting = true;
                        waitUnlessTerminated(50);
                        cooperativeYield();
                        if (stopWanted())
                            return cancelled();
                    }
                }
                monitor->fileStarting(combined, std::max(total, combined), entry.DisplayName());
                // Gone or replaced since the last command: nothing more is written there.
                if (const std::string problem = output.writeProblem(false); !problem.empty())
                    return failed({Kind::OutputUnwritable, outputPath, problem}, true);
                // A cat line appends its input whole: anything else appended meanwhile is
                // another program's. (What tail and lam append cannot be told without reading.)
                const bool copiesWhole = !add_filename && !(skip_header && combined > 1);
                std::error_code unknown;
                const std::uintmax_t inputSize = fs::file_size(entry.path(), unknown);
                output.commandStarting();
                shell->Execute(combineCommand(entry.ShellPath(), outputFile.ShellPath(),
                                              rowPrefix(entry.DisplayName(), extension),
                                              skip_header, add_filename, combined == 1));
                const int errorCode = shell->ErrorCode();
                // What the command wrote is the job's, even when it was stopped.
                output.commandEnded(copiesWhole && !unknown && errorCode == 0 && !stopping
                                        ? std::optional<off_t>(off_t(inputSize))
                                        : std::nullopt);
                if (stopping)
                    return cancelled();
                if (shell->Interrupted())
                    throw IOException("the shell died under a command", 0);
                if (const std::string problem = output.writeProblem(errorCode != 0);
                    !problem.empty())
                    return failed({Kind::OutputUnwritable, outputPath, problem}, true);
                if (errorCode == 127) {
                    const std::optional<std::string> missing = missingTool();
                    if (stopping)
                        return cancelled();
                    if (shell->Interrupted())
                        throw IOException("the shell died", 0);
                    if (missing)
                        return failed({Kind::ToolMissing, *missing}, true);
                }
                if (errorCode != 0)
                    monitor->fileFailed(entry.DisplayName(), errorCode);
            } else if (!listed[size_t(j) - 1].empty()) {
                monitor->fileVanished(listed[size_t(j) - 1]);
            }
            cooperativeYield();
            if (stopWanted())
                return cancelled();
        }
        shell.reset();
        monitor->jobEnding();
        return combined;
    } catch (const IOException& failure) {
        const bool shellDied = shell->Interrupted();
        return failed({shellDied ? Kind::ShellDied : Kind::InputUnreadable, {}, failure.what()},
                      false);
    }
}
