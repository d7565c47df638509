#include "platform/program_location.h"

std::filesystem::path resourcesDirectory()
{
    std::error_code ignored;
    const std::filesystem::path program = programDirectory();
    if (program.empty())
        return {};
    const std::filesystem::path resources = program.parent_path() / "share" / "marrowind";
    return std::filesystem::is_directory(resources, ignored) ? resources : std::filesystem::path();
}

std::filesystem::path helperToolsDirectory()
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path program = programDirectory();
    if (!program.empty()) {
        const fs::path beside = program.parent_path() / MARROWIND_LIBEXEC_SUBDIR;
        if (fs::is_directory(beside, ignored))
            return beside;
    }
    const fs::path buildTree = MARROWIND_BUILD_LIBEXEC_DIR;
    if (fs::is_directory(buildTree, ignored))
        return buildTree;
    return {};
}
