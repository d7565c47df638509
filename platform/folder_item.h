#pragma once

#include "platform/object.h"

#include <filesystem>
#include <string>
#include <vector>

// A handle on a file or folder that may not exist yet (held in a Variant, it is an object).
// A default-constructed item is nil: "none" (no folder chosen, no file). Paths are kept as the
// host's bytes (UTF-8 text on every host we ship for), so any name, including invalid UTF-8,
// survives unchanged.
class FolderItem : public Object
{
public:
    FolderItem() = default;
    // The item at path, made absolute against the working folder; trailing "/" are dropped.
    // An empty path gives nil.
    explicit FolderItem(const std::filesystem::path& path);

    bool isNil() const { return m_path.empty(); }
    explicit operator bool() const { return !isNil(); }

    // Takes a new snapshot of the folder's entries (files and folders alike, "." and ".."
    // left out) in natural order and answers how many there are. Later changes to the
    // folder do not touch the snapshot. Throws IOException when the folder cannot be listed.
    int Count() const;
    // Entry index (1-based) of the snapshot, taking one first if there is none. A symbolic
    // link is resolved to its target; nil when it cannot be resolved (dangling, a loop), when
    // the entry has gone since the snapshot, or when index is out of range. Throws IOException
    // when the entry cannot be examined for another reason (a folder without search permission).
    FolderItem Item(int index) const;
    // The item named name inside this folder; it need not exist.
    FolderItem Child(const std::string& name) const;

    // The last component of the path ("/" for the root); empty for nil.
    std::string Name() const;
    // The name the desktop shows: the file name itself, extension included. On this desktop it
    // is always Name(); it stays a name of its own because the combine job's file-name column
    // and progress are defined by what the desktop shows, which elsewhere may hide extensions.
    std::string DisplayName() const;
    // The absolute path; a folder's ends in "/", so appending a name addresses a child.
    std::string AbsolutePath() const;
    // The absolute path as one POSIX shell word (single-quoted; see shellQuote).
    std::string ShellPath() const;
    // The Name of the registered file type this item matches, or empty. Only regular files
    // (after following links) have a type, so folders, FIFOs and devices never match.
    std::string Type() const;

    // True when the path names something, following links (a dangling link does not exist).
    bool Exists() const;
    // True when the path names a folder, following links.
    bool Directory() const;
    // Creates the folder (not its parents). False when it cannot be created or already exists.
    bool CreateAsFolder() const;

    // True when both name the same file: the same device and inode when both exist
    // (links followed, so hard and symbolic links to a file are that file), else the same path.
    bool IsSameItem(const FolderItem& other) const;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    mutable std::vector<std::string> m_listing;
    mutable bool m_listed = false;
};

// The item at an absolute path, whether or not it exists.
FolderItem GetFolderItem(const std::string& path);
