/*
 * Reads the executable's path from the /proc/self/exe link and returns its folder.
 */
#include "platform/program_location.h"

#include <climits>
#include <unistd.h>

std::filesystem::path programDirectory()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::filesystem::path(std::string(buffer, size_t(length))).parent_path();
}
