#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

// The file a job appends to through the shell. It notes what the file was before the job, so
// that a cancelled or failed job can put it back exactly, and tells whether the path still
// leads to the file the job began to write.
class OutputFile
{
public:
    explicit OutputFile(std::filesystem::path path);
    // Closes the file; changes nothing in it.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Empty when the path names a regular file (links followed) or nothing at all. Otherwise
    // why it cannot be the output: a folder ("Is a directory"), a named pipe, a device, a
    // socket, or the system's reason when it cannot be examined. Never opens anything.
    std::string unsuitable() const;

    // Creates the file when missing, as ">>" would, and opens it without waiting; notes its
    // length and whether this created it. False, with the system's reason (or that it is not
    // a regular file), when that fails; nothing is left open then.
    bool open(std::string& reason);
    bool isOpen() const { return m_fd >= 0; }

    // Empty while the output can still be written; otherwise why not. Checked after every
    // command: the path no longer leads to the opened file (removed, moved away, its folder
    // gone, replaced). When the command failed (commandFailed), also: the file system is full
    // (less than 64 KiB left to us) or the file can no longer be opened for appending.
    std::string writeProblem(bool commandFailed) const;

    // Puts the file back as open found it: cut back to its old length, or removed when open
    // created it (only while the path still leads to it). Nothing when it was never opened.
    void restore();

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    off_t m_oldLength = 0;
    bool m_created = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
