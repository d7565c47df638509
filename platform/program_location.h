#pragma once

#include <filesystem>

// The folder that holds the running program's executable, links resolved; empty when the
// host cannot tell.
std::filesystem::path programDirectory();

// The application's resources folder (its pictures): share/marrowind beside the program's bin
// folder, installed or in the build tree. Empty when it does not exist.
std::filesystem::path resourcesDirectory();

// The folder of the helper tools shipped with the program (our own lam): libexec/marrowind
// beside the program's bin folder, installed or in the build tree; when that folder is
// missing, the build tree's. Empty when neither exists.
std::filesystem::path helperToolsDirectory();
