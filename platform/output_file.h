#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

// The file a job appends to through the shell. While open, it holds an exclusive lock on the
// file (flock), so that two jobs never write to one file at once; the tools a job runs take no
// lock and are not held up by it. It notes what the file was before the job and its length
// after every command, so that a cancelled or failed job can take back exactly what it wrote,
// and only that; and it tells whether the path still leads to the file the job began to write.
class OutputFile
{
public:
    explicit OutputFile(std::filesystem::path path);
    // Closes the file, which lets go of the lock; changes nothing in it.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Empty when the path names a regular file (links followed) or nothing at all. Otherwise
    // why it cannot be the output: a folder ("Is a directory"), a named pipe, a device, a
    // socket, or the system's reason when it cannot be examined. Never opens anything.
    std::string unsuitable() const;

    enum class Opening { Opened, Busy, Failed };
    // Creates the file when missing, as ">>" would, opens it without waiting and takes the lock.
    // Busy while another job holds the lock: call again later. Failed, with the system's reason
    // (or that it is not a regular file), when it cannot be opened; nothing is left open then.
    // Opened: the lock is held on the file the path leads to now, whose length is noted; the
    // file counts as created by this job only when the job made it and it is still empty. On a
    // file system that cannot lock, the file is opened without the lock.
    Opening open(std::string& reason);
    bool isOpen() const { return m_open; }

    // Empty while the output can still be written; otherwise why not. Checked after every
    // command: the path no longer leads to the opened file (removed, moved away, its folder
    // gone, replaced). When the command failed (commandFailed), also: the file system is full
    // (less than 64 KiB left to us) or the file can no longer be opened for appending.
    std::string writeProblem(bool commandFailed) const;

    // Called before and after every command of the job: a length that changed between two
    // commands means that another program wrote to the file. When the caller knows how much
    // the command appended (expectedGrowth: a cat that ran to its end appends its whole
    // input), a command that grew the file by anything else means that too.
    void commandStarting();
    void commandEnded(std::optional<off_t> expectedGrowth = std::nullopt);

    enum class Restored {
        AsItWas,     // cut back to its length before the job, or removed when the job made it
        KeptChanged, // another program wrote to it during the job: everything was kept
        LeftEmpty,   // the job made it but could not remove it: it was cut to nothing
    };
    // Takes back what the job wrote: cuts the file back to its old length, or removes it when
    // open created it (only while the path still leads to it; a file that took its place is
    // never touched). When another program wrote to it meanwhile, or does while this runs, it is
    // left as it is. AsItWas when it was never opened.
    Restored restore();

private:
    off_t length() const;

    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_open = false;        // opened and locked: the job may write
    bool m_createdHere = false; // this object's open made the file
    off_t m_oldLength = 0;
    off_t m_lastLength = 0; // after the last command (or at open)
    bool m_othersWrote = false;
    bool m_created = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
