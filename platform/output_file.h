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
    // Whether open left the file open. The job needs only open's answer; this stays so that the
    // tests can see that a Busy or Failed open holds nothing.
    bool isOpen() const { return m_open; }

    // Empty while the output can still be written; otherwise why not. Checked after every
    // command: the path no longer leads to the opened file (removed, moved away, its folder
    // gone, replaced). When the command failed (commandFailed), also: the file system is full
    // (less than 64 KiB left to us) or the file can no longer be opened for appending.
    std::string writeProblem(bool commandFailed) const;

    // Called before and after every command of the job: a length that changed between two
    // commands means that another program wrote to the file. When the caller knows how much
    // the command appended (expectedGrowth: a cat that ran to its end appends its whole
    // input), a command that grew the file by anything else means that too. commandEnded
    // answers how much the file grew during the command.
    void commandStarting();
    off_t commandEnded(std::optional<off_t> expectedGrowth = std::nullopt);

    // With the file open, for a job that replaces the output instead of adding to it: sets the
    // file aside in its folder (the folder of the file a link at the path leads to) under the
    // new name NAME.marrowind-old-XXXXXX, and puts an empty file with its permissions in its
    // place, locked while the old one stays locked too; from here on the empty file is the
    // output. The old file gets its second name before the new one takes the path, so the path
    // leads to a file at every moment and a crash leaves the old one under one of its names.
    // Nothing is done when open made the file or it is empty. False, with the system's reason,
    // when it cannot be done; nothing has changed then.
    bool replaceWithEmpty(std::string& reason);
    // Whether the old file is set aside now (replaceWithEmpty, and not put back or dropped).
    bool replaced() const { return !m_aside.empty(); }
    // Where the old file lies while it is set aside; empty when it is not.
    const std::string& oldFilePath() const { return m_aside; }
    // The job went well: removes the old file set aside, when that name still leads to it.
    void dropOldFile();

    enum class Restored {
        AsItWas,      // cut back to its length before the job, removed when the job made it, or
                      // the file set aside put back in its place
        KeptChanged,  // another program wrote to it during the job: everything was kept
        LeftEmpty,    // the job made it but could not remove it: it was cut to nothing
        OldFileAside, // the job's bytes were taken back, but the file set aside could not be put
                      // back in its place: it stays at oldFilePath
    };
    // Takes back what the job wrote: cuts the file back to its old length, or removes it when
    // open created it (only while the path still leads to it; a file that took its place is
    // never touched), or puts the file set aside back in its place. When another program wrote
    // to it meanwhile, or does while this runs, it is left as it is (and a file set aside stays
    // aside). AsItWas when it was never opened.
    Restored restore();

private:
    off_t length() const;
    // Whether the path set aside still leads to the old file.
    bool asideIsOld() const;
    Restored putOldFileBack();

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
    // A file set aside by replaceWithEmpty: its new name, the file's own path (a link at m_path
    // resolved), its identity, and a descriptor that keeps it locked.
    std::string m_aside;
    std::string m_target;
    dev_t m_asideDevice = 0;
    ino_t m_asideInode = 0;
    int m_asideFd = -1;
};
