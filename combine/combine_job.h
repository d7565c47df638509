#pragma once

#include "platform/folder_item.h"

#include <string>

// Appends every plain-text file directly inside sourceFolder, in the folder's natural order,
// to the file targetFilename + extension in outputFolder, one shell command per file, and
// answers how many files it combined (0 or more).
//
// skip_header drops the first line of every file but the first; add_filename puts the file's
// name and a separator in front of every line (a TAB for ".txt", a comma for ".csv", ignoring
// case; nothing for any other extension). The output file is only ever appended to; it is
// created by the first command and never fed into itself. Without add_filename the files are
// joined byte for byte, so a last line without a line end runs into the next file.
//
// Answers -1 after telling the user (MsgBox) when the output file cannot be addressed or
// written (a name holding "/", an output folder that is missing or not a folder), when no
// shell can be started, or on an input/output failure while walking the input folder. A
// command that fails for one file (an unreadable file) does not stop the job.
int combineFiles(const FolderItem& sourceFolder, const FolderItem& outputFolder,
                 const std::string& targetFilename, const std::string& extension, bool skip_header,
                 bool add_filename);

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
