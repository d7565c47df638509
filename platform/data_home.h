#pragma once

#include <filesystem>

// The user's application-data folder, as the host's bytes; empty when the host names none.
// It need not exist yet.
//
// On hosts that follow the XDG base directory rules (Linux and the other free Unixes):
// $XDG_DATA_HOME when it holds an absolute path, else $HOME/.local/share (the home folder from
// the user database when HOME is unset or relative). The variables are read as bytes, so a
// folder whose name is not UTF-8 is kept as it is; a relative XDG_DATA_HOME is invalid by the
// rules and ignored. On macOS: ~/Library/Application Support.
std::filesystem::path applicationDataDirectory();
