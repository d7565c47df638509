/*
 * Both folders are looked for beside the parent of the program's folder, and a filesystem error
 * while checking counts as absent.
 */
#include "platform/program_location.h"

std::filesystem::path resourcesDirectory()
{
    std::error_code ignored;
    const std::filesystem::path program = programDirectory();
    // An empty program folder would give a relative path, so it is refused.
    if (program.empty())
        return {};
    const std::filesystem::path resources = program.parent_path() / "share" / "marrowind";
    return std::filesystem::is_directory(resources, ignored) ? resources : std::filesystem::path();
}

std::filesystem::path helperToolsDirectory()
{
    std::error_code ignored;
    const std::filesystem::path program = programDirectory();
    if (program.empty())
        return {};
    const std::filesystem::path tools = program.parent_path() / MARROWIND_LIBEXEC_SUBDIR;
    return std::filesystem::is_directory(tools, ignored) ? tools : std::filesystem::path();
}
