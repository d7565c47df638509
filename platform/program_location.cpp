#include "platform/program_location.h"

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
