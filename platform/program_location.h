#pragma once

#include <filesystem>

// The folder that holds the running program's executable, links resolved; empty when the
// host cannot tell.
std::filesystem::path programDirectory();

// The application's resources folder (its pictures): share/marrowind beside the program's bin
// folder, installed or in the build tree. Empty when it does not exist.
std::filesystem::path resourcesDirectory();

// The folder of the helper tools shipped with the program (our own lam): libexec/marrowind
// beside the program's bin folder, installed or in the build tree (which mirrors the installed
// layout). Empty when it does not exist: no other copy is looked for, so an installed program
// never reaches into the tree it was built in.
std::filesystem::path helperToolsDirectory();
