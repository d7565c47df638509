#pragma once

#include <filesystem>

// The folder that holds the running program's executable, links resolved; empty when the
// host cannot tell.
std::filesystem::path programDirectory();

// The folder of the helper tools shipped with the program (our own lam): libexec/marrowind
// beside the program's bin folder, installed or in the build tree; when that folder is
// missing, the build tree's. Empty when neither exists.
std::filesystem::path helperToolsDirectory();
