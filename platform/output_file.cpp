#include "platform/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

} // namespace

OutputFile::OutputFile(std::filesystem::path path) : m_path(std::move(path)) {}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::string OutputFile::unsuitable() const
{
    struct stat info;
    if (stat(m_path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : std::strerror(errno);
    return kindProblem(info.st_mode);
}

bool OutputFile::open(std::string& reason)
{
    struct stat before;
    const bool existed = stat(m_path.c_str(), &before) == 0;
    if (existed && !S_ISREG(before.st_mode)) {
        reason = kindProblem(before.st_mode);
        return false;
    }
    // O_NONBLOCK: should a named pipe take the file's place meanwhile, opening it never waits.
    const int fd = ::open(m_path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat opened;
    const std::string problem =
        fstat(fd, &opened) != 0 ? std::strerror(errno) : kindProblem(opened.st_mode);
    if (!problem.empty()) {
        reason = problem;
        close(fd);
        return false;
    }
    m_fd = fd;
    m_created = !existed;
    m_oldLength = existed ? opened.st_size : 0;
    m_device = opened.st_dev;
    m_inode = opened.st_ino;
    return true;
}

std::string OutputFile::writeProblem(bool commandFailed) const
{
    if (m_fd < 0)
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

void OutputFile::restore()
{
    if (m_fd < 0)
        return;
    if (!m_created) {
        cutTo(m_fd, m_oldLength);
        return;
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
    if (found && info.st_dev == m_device && info.st_ino == m_inode)
        unlink(target.c_str());
    else
        cutTo(m_fd, 0); // moved away or replaced: empty it wherever it is now
}
