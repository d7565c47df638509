#pragma once

#include "platform/folder_item.h"

#include <QString>
#include <string>
#include <vector>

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
    // With replaceOutput: where the file the job replaced was left, when it could not be put
    // back in its place; empty when it was (or there was none).
    std::string oldFilePath = {};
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
    // With checkHeaders: the file named name was left out, nothing of it appended, because its
    // first line differs from the first file's. It is not counted.
    virtual void fileLeftOut(const std::string& name);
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
// output could not be put back as it was (another program wrote to it meanwhile, a file the
// job made could not be removed, or the file a replacing job set aside could not be put back),
// the job reports a Cancelled failure and answers -1 instead.
constexpr int kCombineCancelled = -2;

// The choices that shape a job. skip_header and add_filename are the window's two check boxes;
// the others are off by default (the window's Options menu, marrowind-combine's flags), and
// with them off the job runs exactly the six command lines of cat, tail -n +2 and lam -s. With
// one of checkHeaders, ensureNewline, stripByteOrderMarks or (with add_filename)
// fileColumnName on, every line runs our own marrowind-append instead.
struct CombineOptions
{
    // Drop the first line (the header row) of every file but the first.
    bool skip_header = false;
    // Put the file's name and a separator in front of every line.
    bool add_filename = false;
    // Leave out a later file whose first line differs from the first file's, ignoring a
    // UTF-8 byte-order mark at its start and a CR at its end (monitor->fileLeftOut). It
    // compares header rows with skip_header off too: each file keeps its own then, and all
    // of them are alike. An empty file has no first line and is combined (it adds nothing);
    // nor has a file that could not be read, so the first file that has one, and was read,
    // is the one the others are compared with.
    bool checkHeaders = false;
    // After a file whose last byte appended is not a line end, append one (nothing after a
    // file that appended nothing). With add_filename every line ends with one anyway.
    bool ensureNewline = false;
    // Leave out a UTF-8 byte-order mark (EF BB BF) at the start of each file, the first too.
    bool stripByteOrderMarks = false;
    // Start from an empty output file instead of adding to it. The old file is set aside in its
    // folder (renamed to NAME.marrowind-old-XXXXXX) until the job has finished, and is put back
    // exactly when the job is cancelled or fails. With no file to combine nothing is touched.
    bool replaceOutput = false;
    // With add_filename: the text in front of each header row kept (the first file's with
    // skip_header, every file's without) instead of the file's name, as a CSV field like the
    // names are; empty: the file's name there too.
    std::string fileColumnName = {};
};

// Appends every plain-text file directly inside sourceFolder, in the folder's listing order,
// to the file targetFilename + extension in outputFolder, one shell command per file, and
// answers how many files it combined (0 or more). The job works on its own copies of its
// arguments: nothing a caller changes meanwhile reaches it.
//
// options shape each command (see CombineOptions). The separator after a file's name is a TAB
// for ".txt", a comma for ".csv" (ignoring case), nothing for any other extension. The output
// file is only ever appended to (but with replaceOutput); it is created by the first command
// and never fed into itself. Without add_filename and ensureNewline the files are joined byte
// for byte, so a last line without a line end runs into the next file.
//
// The job holds a lock on the output file from its first command to its end: a second job on
// the same file (from this program or another copy) waits until the first one ends, or ends at
// once when monitor->waitForOutput says not to wait.
//
// Answers -1 after reporting the failure (monitor->jobFailed) when the output file cannot be
// addressed or written before any command runs (a name holding "/" or NUL, an output folder
// that is missing or not a folder, an output that is a folder, named pipe, device or socket,
// an old output that cannot be set aside), when no shell can be started, when a tool the job
// needs (cat, tail, lam, marrowind-append) cannot be found, on an input/output failure while
// walking the input folder, or when the shell dies under a command (its tools are ended
// first; the commands that ran keep their effect). When a command fails because the output
// can no longer be written (a full disk, the output or its folder gone or replaced) or because
// its tool has gone, the job takes back what it wrote and answers -1 too. A command that fails
// because its input cannot be read does not stop the job; its file still counts
// (monitor->fileFailed). A file of the listing that is gone when its turn comes is not counted
// (monitor->fileVanished). Answers kCombineCancelled when stopped (see there). The monitor may
// be null: failures are then shown with MsgBox.
int combineFiles(FolderItem sourceFolder, FolderItem outputFolder, std::string targetFilename,
                 std::string extension, CombineOptions options, CombineMonitor* monitor = nullptr);

// The files a job would combine, in its order: the plain-text files directly inside
// sourceFolder, without the output file targetFilename + extension in outputFolder (when
// outputFolder is not nil and the name can be used). Links are resolved to their targets.
// Reads no file and writes nothing. Throws IOException when the folder cannot be listed or an
// entry cannot be examined.
std::vector<FolderItem> filesToCombine(const FolderItem& sourceFolder,
                                       const FolderItem& outputFolder,
                                       const std::string& targetFilename,
                                       const std::string& extension);

// The text put in front of each line of a file with add_filename: the display name, written
// as a quoted CSV field when the separator is "," and the name holds a comma, a double quote,
// CR or LF, followed by the separator for extension.
std::string rowPrefix(const std::string& displayName, const std::string& extension);

// What a command line is made of besides the options: the shell paths of the file and of the
// output, rowPrefix's texts for the file's lines and for its header row, and the shell path of
// the file whose first line the header check compares with.
struct CommandParts
{
    std::string inputShellPath = {};
    std::string outputShellPath = {};
    std::string prefix = {};       // used only with add_filename
    std::string headerPrefix = {}; // used only with add_filename and fileColumnName
    bool firstFile = true;
    // Used only with checkHeaders: the first file combined that had a first line; empty while
    // there is none (the file is then not compared).
    std::string referenceShellPath = {};
};

// Whether options make the job's lines run marrowind-append instead of cat, tail and lam.
bool usesAppendTool(const CombineOptions& options);

// The command line that appends one file to the output: one of the six lines of cat, tail
// -n +2 and lam -s, or with usesAppendTool one marrowind-append line.
std::string combineCommand(const CommandParts& parts, const CombineOptions& options);

// marrowind-append's exit status when the header check leaves a file out.
constexpr int kFirstLinesDiffer = 3;

// The message box text that names the files left out (monitor->fileLeftOut) after a job:
// the first ten, one a line, then how many more.
QString leftOutMessage(const std::vector<std::string>& names);
// The line a terminal shows for one file left out, without the program's name or a line end.
QString leftOutLine(const std::string& name);
