#include "platform/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr unsigned long long kFullBelow = 64 * 1024;

std::string kindProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a regular file";
    return "it is not a regular file";
}

// A failure leaves the file longer than it was; there is nothing better to do about it then.
void cutTo(int fd, off_t length)
{
    while (ftruncate(fd, length) != 0 && errno == EINTR) {
    }
}

// A new empty file beside target, named target + tag + six letters or digits, open for
// reading and writing; its name in made. -1 (errno telling why) when it cannot be made.
int makeBeside(const std::string& target, const char* tag, std::string& made)
{
    std::string pattern = target + tag + "XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return -1;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    made = pattern;
    return fd;
}

// The file a path names, a link at it followed; the path itself when it is no link.
std::string resolvedPath(const std::string& path, std::string& reason)
{
    struct stat link;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        reason = std::strerror(errno);
        return {};
    }
    return resolved;
}

bool isFile(const std::string& path, dev_t device, ino_t inode)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

} // namespace

OutputFile::OutputFile(std::filesystem::path path) : m_path(std::move(path)) {}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        close(m_fd);
    if (m_asideFd >= 0)
        close(m_asideFd);
}

std::string OutputFile::unsuitable() const
{
    struct stat info;
    if (stat(m_path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : std::strerror(errno);
    return kindProblem(info.st_mode);
}

OutputFile::Opening OutputFile::open(std::string& reason)
{
    if (m_open)
        return Opening::Opened;
    // O_NONBLOCK: should a named pipe take the file's place meanwhile, opening it never waits.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        if (m_fd < 0) {
            // Made here only when it did not exist: another job may make it at the same moment.
            int fd = ::open(m_path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
            bool created = fd >= 0;
            if (fd < 0 && errno == EEXIST) {
                struct stat before;
                if (stat(m_path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
                    reason = kindProblem(before.st_mode);
                    return Opening::Failed;
                }
                fd = ::open(m_path.c_str(), kFlags);
                if (fd < 0 && errno == ENOENT) {
                    struct stat link;
                    if (lstat(m_path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
                        continue; // gone since: make it after all
                    // A link to a file that does not exist yet: ">>" makes that file.
                    fd = ::open(m_path.c_str(), kFlags | O_CREAT, 0666);
                    created = fd >= 0;
                }
            }
            if (fd < 0) {
                reason = std::strerror(errno);
                return Opening::Failed;
            }
            struct stat opened;
            const std::string problem =
                fstat(fd, &opened) != 0 ? std::strerror(errno) : kindProblem(opened.st_mode);
            if (!problem.empty()) {
                reason = problem;
                close(fd);
                return Opening::Failed;
            }
            m_fd = fd;
            m_createdHere = created;
        }
        // A file system that cannot lock (ENOLCK, EOPNOTSUPP) still gets the job, unlocked.
        if (flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            return Opening::Busy;
        // The job that held the lock may have removed or replaced the file meanwhile: the lock
        // counts only on the file the path leads to now.
        struct stat opened, now;
        if (fstat(m_fd, &opened) != 0 || stat(m_path.c_str(), &now) != 0 ||
            now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
            close(m_fd);
            m_fd = -1;
            continue;
        }
        m_open = true;
        m_device = opened.st_dev;
        m_inode = opened.st_ino;
        m_oldLength = m_lastLength = opened.st_size;
        // Made here, and nobody has written to it: removing it puts things back as they were.
        m_created = m_createdHere && opened.st_size == 0;
        return Opening::Opened;
    }
}

std::string OutputFile::writeProblem(bool commandFailed) const
{
    if (!m_open)
        return {};
    struct stat now;
    if (stat(m_path.c_str(), &now) != 0)
        return errno == ENOENT ? "it, or its folder, is gone" : std::strerror(errno);
    if (now.st_dev != m_device || now.st_ino != m_inode)
        return "another file took its place";
    if (!commandFailed)
        return {};
    struct statvfs space;
    if (fstatvfs(m_fd, &space) == 0) {
        const unsigned long long blocks = geteuid() == 0 ? space.f_bfree : space.f_bavail;
        if (blocks * space.f_frsize < kFullBelow)
            return std::strerror(ENOSPC);
    }
    const int probe =
        ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0)
        return std::strerror(errno);
    close(probe);
    return {};
}

off_t OutputFile::length() const
{
    struct stat info;
    return fstat(m_fd, &info) == 0 ? info.st_size : m_lastLength;
}

void OutputFile::commandStarting()
{
    if (m_open && length() != m_lastLength)
        m_othersWrote = true;
}

off_t OutputFile::commandEnded(std::optional<off_t> expectedGrowth)
{
    if (!m_open)
        return 0;
    const off_t now = length();
    const off_t growth = now - m_lastLength;
    if (expectedGrowth && growth != *expectedGrowth)
        m_othersWrote = true;
    m_lastLength = now;
    return growth;
}

bool OutputFile::replaceWithEmpty(std::string& reason)
{
    if (!m_open || m_created || m_oldLength == 0 || replaced())
        return true;
    const std::string target = resolvedPath(m_path.string(), reason);
    if (target.empty())
        return false;
    struct stat old;
    if (fstat(m_fd, &old) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    std::string fresh;
    const int freshFd = makeBeside(target, ".marrowind-new-", fresh);
    if (freshFd < 0) {
        reason = std::string("cannot make the new output file beside it: ") + std::strerror(errno);
        return false;
    }
    const auto giveUp = [&](const char* what, int error) {
        unlink(fresh.c_str());
        close(freshFd);
        reason = std::string(what) + std::strerror(error);
        return false;
    };
    fchmod(freshFd, old.st_mode & 07777); // as far as we may; the owner stays ours
    flock(freshFd, LOCK_EX | LOCK_NB);    // nobody knows its name yet
    std::string aside;
    const int placeholder = makeBeside(target, ".marrowind-old-", aside);
    if (placeholder < 0)
        return giveUp("cannot set it aside: ", errno);
    close(placeholder);
    // A second name first, so that the path never stops leading to a file. A file system
    // without hard links gets the old file renamed instead (over the name just reserved).
    unlink(aside.c_str());
    const bool linked = link(target.c_str(), aside.c_str()) == 0;
    if (!linked && (errno == EEXIST || rename(target.c_str(), aside.c_str()) != 0))
        return giveUp("cannot set it aside: ", errno);
    if (rename(fresh.c_str(), target.c_str()) != 0) {
        const int error = errno;
        if (linked)
            unlink(aside.c_str());
        else
            rename(aside.c_str(), target.c_str());
        return giveUp("cannot put a new file in its place: ", error);
    }
    struct stat made;
    fstat(freshFd, &made);
    m_asideFd = m_fd; // the old file stays locked: a job waiting on it finds the new one after us
    m_fd = freshFd;
    m_aside = aside;
    m_target = target;
    m_asideDevice = old.st_dev;
    m_asideInode = old.st_ino;
    m_device = made.st_dev;
    m_inode = made.st_ino;
    m_oldLength = m_lastLength = 0;
    return true;
}

bool OutputFile::asideIsOld() const
{
    struct stat info;
    return lstat(m_aside.c_str(), &info) == 0 && info.st_dev == m_asideDevice &&
           info.st_ino == m_asideInode;
}

void OutputFile::dropOldFile()
{
    if (replaced() && asideIsOld() && unlink(m_aside.c_str()) == 0)
        m_aside.clear();
}

OutputFile::Restored OutputFile::putOldFileBack()
{
    // The new file holds the job's bytes only.
    const bool inPlace = isFile(m_target, m_device, m_inode);
    if (inPlace && asideIsOld() && rename(m_aside.c_str(), m_target.c_str()) == 0) {
        m_aside.clear();
        return Restored::AsItWas;
    }
    cutTo(m_fd, 0);
    // The new file was removed or moved away: the old one goes back, unless another file has
    // taken the path meanwhile.
    struct stat info;
    if (!inPlace && lstat(m_target.c_str(), &info) != 0 && errno == ENOENT && asideIsOld() &&
        link(m_aside.c_str(), m_target.c_str()) == 0) {
        unlink(m_aside.c_str());
        m_aside.clear();
        return Restored::AsItWas;
    }
    return Restored::OldFileAside;
}

OutputFile::Restored OutputFile::restore()
{
    if (!m_open)
        return Restored::AsItWas;
    if (m_othersWrote || length() != m_lastLength)
        return Restored::KeptChanged;
    if (replaced())
        return putOldFileBack();
    if (!m_created) {
        cutTo(m_fd, m_oldLength); // wherever the file is now: these bytes are the job's
        return Restored::AsItWas;
    }
    // Remove what this job created: the path itself, or the file a link there leads to.
    std::string target = m_path.string();
    struct stat info;
    bool found = lstat(target.c_str(), &info) == 0;
    if (found && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        found = realpath(target.c_str(), resolved) != nullptr;
        if (found) {
            target = resolved;
            found = lstat(target.c_str(), &info) == 0;
        }
    }
    if (found && info.st_dev == m_device && info.st_ino == m_inode && unlink(target.c_str()) == 0)
        return Restored::AsItWas;
    // Moved away, or its folder no longer lets it go: empty, wherever it is, is the nearest.
    cutTo(m_fd, 0);
    return Restored::LeftEmpty;
}
