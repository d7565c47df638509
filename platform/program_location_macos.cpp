/*
 * Gets the executable's path from dyld and resolves links with realpath; either failing, including
 * a path too long for the buffer, gives empty.
 */
#include "platform/program_location.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mach-o/dyld.h>

std::filesystem::path programDirectory()
{
    char buffer[PATH_MAX];
    uint32_t size = sizeof buffer;
    if (_NSGetExecutablePath(buffer, &size) != 0)
        return {};
    char resolved[PATH_MAX];
    if (realpath(buffer, resolved) == nullptr)
        return {};
    return std::filesystem::path(resolved).parent_path();
}
