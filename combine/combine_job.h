#pragma once

#include "platform/folder_item.h"

#include <QString>
#include <string>

// Why a job ended early, for its caller to tell in its own words: the window in a message box
// (windowMessage), a terminal in one line (terminalMessage).
struct CombineFailure
{
    enum class Kind {
        NoOutputFolder,         // none chosen
        OutputFolderMissing,    // path: the output folder; reason: why it cannot be found
        OutputFolderNotAFolder, // path: the output folder
        UnusableName,           // path: the output file's name
        OutputUnwritable,       // path: the output file; reason
        OutputBusy,             // path: the output file, which another job is writing
        ShellCannotStart,       // reason
        ToolMissing,            // path: the tool's name
        InputUnlisted,          // path: the input folder; reason: why it cannot be listed
        InputUnreadable,        // reason: which entry cannot be examined, and why
        ShellDied,              // the shell died under a command
        Cancelled,              // cancelled, but the output could not be put back as it was
    };
    // What must be said of the output file after the job took back what it wrote.
    enum class Note {
        None,             // put back as it was, or nothing to take back
        ChangedByAnother, // another program wrote to it meanwhile: it was left as it is
        EmptyFileLeft,    // the job made it but could not remove it: it was emptied
    };

    Kind kind = Kind::Cancelled;
    std::string path = {};
    std::string reason = {};
    int errorCode = 0; // the shell runner's ErrorCode when the job ended
    Note note = Note::None;
    std::string outputPath = {}; // the output file, which the note is about
};

// The message box text for failure, as the window shows it.
QString windowMessage(const CombineFailure& failure);
// The failure as one line for a terminal, without the program's name or a line end. Folders
// are named by the text the user gave for them (inputFolder, outputFolder) when it is known.
QString terminalMessage(const CombineFailure& failure, const std::string& inputFolder = {},
                        const std::string& outputFolder = {});

// What a caller sees of a running job, and how it stops one. Every function has a default
// that does nothing (or never asks to stop, or waits), but jobFailed, which shows
// windowMessage in a message box (MsgBox).
class CombineMonitor
{
public:
    virtual ~CombineMonitor() = default;
    // Before the command for file number (1-based) of total runs; name is its display name.
    virtual void fileStarting(int number, int total, const std::string& name);
    // The command for the file named name failed although the output could still be written:
    // the file could not be read (the tool's own message went to standard error).
    virtual void fileFailed(const std::string& name, int errorCode);
    // The file named name was in the input folder's listing but was gone (or no longer plain
    // text) when its turn came: it is not combined, nor counted.
    virtual void fileVanished(const std::string& name);
    // Another job is writing to the output file at path: answers whether to wait for it (the
    // job then asks cancelRequested as it waits) or to end at once (OutputBusy).
    virtual bool waitForOutput(const std::string& path);
    // Asked after every entry, about every 50 ms while a command runs and while waiting for
    // the output; true stops the job.
    virtual bool cancelRequested();
    // The job is about to return, or to report its failure.
    virtual void jobEnding();
    // The job ends early on failure, after jobEnding; it answers -1 next.
    virtual void jobFailed(const CombineFailure& failure);
};

// combineFiles' answer for a job stopped by cancelRequested or by a termination signal
// (SIGTERM, SIGINT, SIGHUP once catchTerminationSignals has run): the running command was ended
// and the output file was put back as it was before the job. No message is shown. When the
// output could not be put back as it was (another program wrote to it meanwhile, or a file the
// job made could not be removed), the job reports a Cancelled failure and answers -1 instead.
constexpr int kCombineCancelled = -2;

// Appends every plain-text file directly inside sourceFolder, in the folder's listing order,
// to the file targetFilename + extension in outputFolder, one shell command per file, and
// answers how many files it combined (0 or more). The job works on its own copies of its
// arguments: nothing a caller changes meanwhile reaches it.
//
// skip_header drops the first line of every file but the first; add_filename puts the file's
// name and a separator in front of every line (a TAB for ".txt", a comma for ".csv", ignoring
// case; nothing for any other extension). The output file is only ever appended to; it is
// created by the first command and never fed into itself. Without add_filename the files are
// joined byte for byte, so a last line without a line end runs into the next file.
//
// The job holds a lock on the output file from its first command to its end: a second job on
// the same file (from this program or another copy) waits until the first one ends, or ends at
// once when monitor->waitForOutput says not to wait.
//
// Answers -1 after reporting the failure (monitor->jobFailed) when the output file cannot be
// addressed or written before any command runs (a name holding "/" or NUL, an output folder
// that is missing or not a folder, an output that is a folder, named pipe, device or socket),
// when no shell can be started, when a tool the job needs (cat, tail, lam) cannot be found,
// on an input/output failure while walking the input folder, or when the shell dies under a
// command (its tools are ended first; the commands that ran keep their effect). When a command
// fails because the output can no longer be written (a full disk, the output or its folder
// gone or replaced) or because its tool has gone, the job takes back what it wrote and answers
// -1 too. A command that fails because its input cannot be read does not stop the job; its
// file still counts (monitor->fileFailed). A file of the listing that is gone when its turn
// comes is not counted (monitor->fileVanished). Answers kCombineCancelled when stopped (see
// there). The monitor may be null: failures are then shown with MsgBox.
int combineFiles(FolderItem sourceFolder, FolderItem outputFolder, std::string targetFilename,
                 std::string extension, bool skip_header, bool add_filename,
                 CombineMonitor* monitor = nullptr);

// The text put in front of each line of a file with add_filename: the display name, written
// as a quoted CSV field when the separator is "," and the name holds a comma, a double quote,
// CR or LF, followed by the separator for extension.
std::string rowPrefix(const std::string& displayName, const std::string& extension);

// The command line that appends the file at inputShellPath to the file at outputShellPath.
// prefix is rowPrefix's text, used only with add_filename; firstFile tells whether this is
// the first file of the job.
std::string combineCommand(const std::string& inputShellPath, const std::string& outputShellPath,
                           const std::string& prefix, bool skip_header, bool add_filename,
                           bool firstFile);
