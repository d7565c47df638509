#pragma once

#include "platform/folder_item.h"

#include <string>

// What a caller sees of a running job, and how it stops one. Every function has a default
// that does nothing (or never asks to stop).
class CombineMonitor
{
public:
    virtual ~CombineMonitor() = default;
    // Before the command for file number (1-based) of total runs; name is its display name.
    virtual void fileStarting(int number, int total, const std::string& name);
    // The command for the file named name failed although the output could still be written:
    // the file could not be read (the tool's own message went to standard error).
    virtual void fileFailed(const std::string& name, int errorCode);
    // Asked after every entry and about every 50 ms while a command runs; true stops the job.
    virtual bool cancelRequested();
    // The job is about to return, or to show its failure message.
    virtual void jobEnding();
};

// combineFiles' answer for a job stopped by cancelRequested or by a termination signal
// (SIGTERM, SIGINT, SIGHUP once catchTerminationSignals has run): the running command was ended
// and the output file was put back as it was before the job. No message is shown.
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
// Answers -1 after telling the user (MsgBox) when the output file cannot be addressed or
// written before any command runs (a name holding "/" or NUL, an output folder that is missing
// or not a folder, an output that is a folder, named pipe, device or socket), when no shell
// can be started, on an input/output failure while walking the input folder, or when the
// shell dies under a command (its tools are ended first; the commands that ran keep their
// effect). When a command fails because the output can no longer be written (a full disk,
// the output or its folder gone or replaced), the output is put back as it was, the message
// names the output and the reason, and the answer is -1 too. A command that fails because its
// input cannot be read does not stop the job; its file still counts (monitor->fileFailed).
// Answers kCombineCancelled when stopped (see there). The monitor may be null.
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
