#pragma once

#include "platform/file_type.h"

// The program's file-type set: the single type "text/plain", by which the combine job picks
// the files it joins.
namespace FileTypes1 {

// The plain-text type; empty until Initialize has run.
extern FileType pText;

// Builds pText and registers it with the platform, so that FolderItem::Type answers
// "text/plain" for files with its extensions. Runs once at start-up; running it again
// changes nothing.
void Initialize();

} // namespace FileTypes1
