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
#include <optional>

namespace {

// Messages of the combine job.
QString tr(const char* text)
{
    return QCoreApplication::translate("combineFiles", text);
}

QString fileAccessError(int errorCode)
{
    return tr("File Access Error. Contact us. the errors are output: %1").arg(errorCode);
}
QString unusableName(const std::string& outputName)
{
    // A NUL is shown as the symbol for it, so the name shows whole.
    QString shown = QString::fromUtf8(outputName.data(), qsizetype(outputName.size()));
    shown.replace(QChar(0), QChar(0x2400));
    return tr("\u201C%1\u201D cannot be used as the name of the output file. "
              "Please choose a name without \u201C/\u201D or NUL characters.")
        .arg(shown);
}
QString missingOutputFolder(const FolderItem& folder)
{
    if (folder.isNil())
        return tr("Please select an output folder first.");
    return tr("The output folder \u201C%1\u201D cannot be found. "
              "Please select the output folder again.")
        .arg(QString::fromUtf8(folder.path().string()));
}
QString notAFolder(const FolderItem& folder)
{
    return tr("\u201C%1\u201D is not a folder. Please select another output folder.")
        .arg(QString::fromUtf8(folder.path().string()));
}
QString cannotWrite(const FolderItem& file, const std::string& reason)
{
    return tr("The output file \u201C%1\u201D cannot be written: %2.")
        .arg(QString::fromUtf8(file.path().string()), QString::fromUtf8(reason));
}
QString cannotStartShell(const IOException& failure)
{
    return tr("File Access Error. No files were combined: %1.")
        .arg(QString::fromUtf8(failure.what()));
}

// Why the output file cannot be addressed, or empty when it can.
QString outputProblem(const FolderItem& outputFolder, const std::string& outputName)
{
    if (outputFolder.isNil() || !outputFolder.Exists())
        return missingOutputFolder(outputFolder);
    if (!outputFolder.Directory())
        return notAFolder(outputFolder);
    if (outputName.empty() || outputName == "." || outputName == ".." ||
        outputName.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return unusableName(outputName);
    return {};
}

// True for an entry the job appends: resolved, plain text, and not the output file itself
// (whatever name or link reaches it).
bool isFileToCombine(const FolderItem& entry, const FolderItem& outputFile)
{
    return entry && equalsIgnoringCase(entry.Type(), "text/plain") && !entry.IsSameItem(outputFile);
}

// How many of the listing's entries the job will append, for its progress report.
int countFilesToCombine(const FolderItem& folder, int entryCount, const FolderItem& outputFile)
{
    int count = 0;
    for (int j = 1; j <= entryCount; ++j) {
        if (isFileToCombine(folder.Item(j), outputFile))
            ++count;
    }
    return count;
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

void CombineMonitor::fileStarting(int, int, const std::string&) {}
void CombineMonitor::fileFailed(const std::string&, int) {}
bool CombineMonitor::cancelRequested()
{
    return false;
}
void CombineMonitor::jobEnding() {}

int combineFiles(FolderItem sourceFolder, FolderItem outputFolder, std::string targetFilename,
                 std::string extension, bool skip_header, bool add_filename,
                 CombineMonitor* monitor)
{
    CombineMonitor unwatched;
    if (monitor == nullptr)
        monitor = &unwatched;
    const std::string outputName = targetFilename + extension;
    if (const QString problem = outputProblem(outputFolder, outputName); !problem.isEmpty()) {
        MsgBox(problem);
        return -1;
    }
    const FolderItem outputFile = GetFolderItem(outputFolder.AbsolutePath() + outputName);
    const std::string outputPath = outputFile.ShellPath();
    OutputFile output(outputFile.path());
    // Never opened, so a reader waiting on a named pipe there is not disturbed.
    if (const std::string reason = output.unsuitable(); !reason.empty()) {
        MsgBox(cannotWrite(outputFile, reason));
        return -1;
    }

    std::optional<Shell> shell;
    try {
        shell.emplace();
    } catch (const IOException& failure) {
        MsgBox(cannotStartShell(failure));
        return -1;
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
    const auto cancelled = [&] {
        shell.reset(); // ends whatever still runs before the output is touched
        output.restore();
        monitor->jobEnding();
        return kCombineCancelled;
    };
    const auto failed = [&](const QString& message) {
        shell.reset();
        monitor->jobEnding();
        MsgBox(message);
        return -1;
    };

    try {
        // The listing is a snapshot: an output file created in the input folder by the job
        // never shifts, hides or repeats another entry.
        const int entryCount = sourceFolder.Count();
        const int total =
            monitor == &unwatched ? 0 : countFilesToCombine(sourceFolder, entryCount, outputFile);
        int combined = 0;
        for (int j = 1; j <= entryCount; ++j) {
            const FolderItem entry = sourceFolder.Item(j);
            if (isFileToCombine(entry, outputFile)) {
                ++combined;
                std::string reason;
                if (combined == 1 && !output.open(reason))
                    return failed(cannotWrite(outputFile, reason));
                monitor->fileStarting(combined, std::max(total, combined), entry.DisplayName());
                // Gone or replaced since the last command: nothing more is written there.
                if (const std::string problem = output.writeProblem(false); !problem.empty()) {
                    output.restore();
                    return failed(cannotWrite(outputFile, problem));
                }
                shell->Execute(combineCommand(entry.ShellPath(), outputPath,
                                              rowPrefix(entry.DisplayName(), extension),
                                              skip_header, add_filename, combined == 1));
                if (stopping)
                    return cancelled();
                if (shell->Interrupted())
                    throw IOException("the shell died under a command", 0);
                const bool commandFailed = shell->ErrorCode() != 0;
                if (const std::string problem = output.writeProblem(commandFailed);
                    !problem.empty()) {
                    shell.reset(); // nothing of the command may still be writing
                    output.restore();
                    return failed(cannotWrite(outputFile, problem));
                }
                if (commandFailed)
                    monitor->fileFailed(entry.DisplayName(), shell->ErrorCode());
            }
            cooperativeYield();
            if (stopWanted())
                return cancelled();
        }
        shell.reset();
        monitor->jobEnding();
        return combined;
    } catch (const IOException&) {
        return failed(fileAccessError(shell ? shell->ErrorCode() : 0));
    }
}
