/*
 * Finds the data folder by the XDG rules: an absolute XDG_DATA_HOME wins, else .local/share under
 * an absolute HOME, else under the user database's home folder.
 */
#include "platform/data_home.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// The variable's bytes when it holds an absolute path; empty otherwise.
std::string absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

} // namespace

std::filesystem::path applicationDataDirectory()
{
    if (const std::string dataHome = absoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.empty())
        return dataHome;
    std::string home = absoluteFromEnvironment("HOME");
    if (home.empty()) {
        const passwd* user = getpwuid(getuid());
        // With no absolute home folder anywhere the answer is an empty path, the "host names none"
        // case.
        if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/')
            return {};
        home = user->pw_dir;
    }
    return std::filesystem::path(home) / ".local" / "share";
}
