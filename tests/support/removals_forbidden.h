#pragma once

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testing_support {

// While it lives, no file can be removed from folder, while those in it can still be written:
// as a folder that became read-only under a job that holds a file of it open. Permissions do
// not bind the superuser, so for it the folder is made append-only (where the file system can)
// instead. held() tells whether it worked; a test that needs it skips otherwise.
class RemovalsForbidden
{
public:
    explicit RemovalsForbidden(std::filesystem::path folder) : m_folder(std::move(folder))
    {
        if (geteuid() != 0) {
            std::error_code failed;
            std::filesystem::permissions(
                m_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                failed);
            m_held = !failed;
            return;
        }
        m_fd = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (m_fd >= 0 && ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_APPEND_FL;
            m_held = ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~RemovalsForbidden()
    {
        if (m_held && m_fd < 0) {
            std::error_code ignored;
            std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ignored);
        }
        if (m_fd >= 0) {
            int flags = 0;
            if (m_held && ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_APPEND_FL;
                ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
            }
            close(m_fd);
        }
    }
    RemovalsForbidden(const RemovalsForbidden&) = delete;
    RemovalsForbidden& operator=(const RemovalsForbidden&) = delete;

    bool held() const { return m_held; }

private:
    std::filesystem::path m_folder;
    int m_fd = -1;
    bool m_held = false;
};

} // namespace testing_support
