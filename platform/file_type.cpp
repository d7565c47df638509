/*
 * Keeps registered file types in one function-static vector; RegisterFileType replaces by Name or
 * appends, and registeredTypeOf scans in registration order, so the earliest registered matching
 * type wins.
 */
#include "platform/file_type.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<FileType>& registry()
{
    // A function-local static is built on first use, so registering works even from other static
    // initialisers.
    static std::vector<FileType> types;
    return types;
}

char asciiLower(char c)
{
    // Only A to Z are folded, so bytes of other encodings compare exactly, whatever the locale.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix)
{
    if (suffix.size() > text.size())
        return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(),
                      [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

} // namespace

bool FileType::matches(std::string_view fileName) const
{
    std::string_view rest = Extensions;
    while (!rest.empty()) {
        const size_t semicolon = rest.find(';');
        const std::string_view extension = rest.substr(0, semicolon);
        // Empty pieces, as in ".txt;;.csv" or after a trailing ";", are skipped; an empty suffix
        // would otherwise match every name.
        if (!extension.empty() && endsWithIgnoringAsciiCase(fileName, extension))
            return true;
        if (semicolon == std::string_view::npos)
            break;
        rest.remove_prefix(semicolon + 1);
    }
    return false;
}

void RegisterFileType(const FileType& type)
{
    auto& types = registry();
    // Replacing in place keeps the type's first position in the scan order.
    auto same = std::find_if(types.begin(), types.end(),
                             [&](const FileType& t) { return t.Name == type.Name; });
    if (same != types.end())
        *same = type;
    else
        types.push_back(type);
}

std::string registeredTypeOf(std::string_view fileName)
{
    for (const FileType& type : registry()) {
        if (type.matches(fileName))
            return type.Name;
    }
    return {};
}
