/*
 * Wraps a normalised absolute path and answers each question with POSIX calls made at that moment,
 * so answers follow the disk. Count lists the folder in natural order and caches the listing,
 * which Item reads by 1-based index, resolving symbolic links. Listing and examining failures
 * throw IOException with the system's reason, while the yes/no queries answer false or empty
 * instead.
 */
#include "platform/folder_item.h"

#include "platform/file_type.h"
#include "platform/io_exception.h"
#include "platform/natural_order.h"
#include "platform/text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string withoutTrailingSlashes(std::string path)
{
    // A lone "/" stays as the root; "/tmp//" becomes "/tmp".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

} // namespace

FolderItem::FolderItem(const fs::path& path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    // When absolute fails, the given path is kept as it is.
    fs::path absolute = fs::absolute(path, ignored);
    if (absolute.empty())
        absolute = path;
    m_path = withoutTrailingSlashes(absolute.string());
}

int FolderItem::Count() const
{
    // closedir runs on every way out, the throws included.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(m_path.c_str()), closedir);
    if (!dir)
        throw IOException("cannot list " + m_path.string() + ": " + systemReason(errno), errno);
    std::vector<std::string> names;
    // readdir answers null both at the end and on error; only errno, cleared first, tells them
    // apart.
    errno = 0;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    if (errno != 0)
        throw IOException("cannot list " + m_path.string() + ": " + systemReason(errno), errno);
    // Each Count replaces the cache, so Item sees the listing of the last Count, not the folder's
    // present state.
    m_listing = naturallySorted(std::move(names));
    m_listed = true;
    // Clamped so that more than INT_MAX entries cannot overflow the int.
    return m_listing.size() > size_t(INT_MAX) ? INT_MAX : int(m_listing.size());
}

FolderItem FolderItem::Item(int index) const
{
    // The folder is listed only on first use; later changes show only after another Count.
    if (!m_listed)
        Count();
    if (index < 1 || size_t(index) > m_listing.size())
        return {};
    const fs::path entry = m_path / m_listing[size_t(index) - 1];
    struct stat info;
    if (lstat(entry.c_str(), &info) != 0) {
        // An entry removed since the listing, or whose path stopped leading through folders, gives
        // nil rather than an error.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        throw IOException("cannot examine " + entry.string() + ": " + systemReason(errno), errno);
    }
    // lstat does not follow links, so a link is seen here and replaced by its fully resolved
    // target; a dangling one, where realpath fails, gives nil.
    if (!S_ISLNK(info.st_mode))
        return FolderItem(entry);
    char resolved[PATH_MAX];
    if (realpath(entry.c_str(), resolved) == nullptr)
        return {};
    return FolderItem(fs::path(resolved));
}

FolderItem FolderItem::Child(const std::string& name) const
{
    if (isNil())
        return {};
    return FolderItem(m_path / name);
}

std::string FolderItem::Name() const
{
    // The root's filename is empty, so it is named "/".
    if (m_path == "/")
        return "/";
    return m_path.filename().string();
}

std::string FolderItem::DisplayName() const
{
    return Name();
}

std::string FolderItem::AbsolutePath() const
{
    if (isNil())
        return {};
    std::string path = m_path.string();
    // Folders get a trailing slash, "/tmp" becoming "/tmp/"; the root already ends in one.
    if (path.back() != '/' && Directory())
        path += '/';
    return path;
}

std::string FolderItem::ShellPath() const
{
    return shellQuote(m_path.string());
}

std::string FolderItem::Type() const
{
    struct stat info;
    // Only regular files, after following links, have a type; folders and missing paths answer
    // empty.
    if (isNil() || stat(m_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return registeredTypeOf(Name());
}

bool FolderItem::Exists() const
{
    struct stat info;
    return !isNil() && stat(m_path.c_str(), &info) == 0;
}

bool FolderItem::Directory() const
{
    struct stat info;
    return !isNil() && stat(m_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FolderItem::CreateAsFolder() const
{
    // Mode 0777 is narrowed by the process umask; an existing folder or a missing parent gives
    // false.
    return !isNil() && mkdir(m_path.c_str(), 0777) == 0;
}

bool FolderItem::IsSameItem(const FolderItem& other) const
{
    struct stat mine, theirs;
    // Two existing paths are the same item when device and inode match, so a hard link or a path
    // through a symbolic link counts as the same; otherwise the normalised texts decide.
    if (!isNil() && !other.isNil() && stat(m_path.c_str(), &mine) == 0 &&
        stat(other.m_path.c_str(), &theirs) == 0)
        return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
    return m_path == other.m_path;
}

FolderItem GetFolderItem(const std::string& path)
{
    return FolderItem(fs::path(path));
}
