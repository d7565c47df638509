#pragma once

#include "platform/folder_item.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

// One running copy of the program per user session and settings folder. Two copies would
// each write their whole store when they quit, so the one to quit last would undo the other's
// settings (and in the store edition count a launch twice).
//
// The running copy holds a lock file and listens on a local socket, both in the user's runtime
// folder (XDG_RUNTIME_DIR), named after the user and the settings folder. A later start that
// finds the lock taken hands its arguments over through the socket; the running copy brings
// its window to the front. QLockFile settles two starts at the same moment, and a lock left by
// a copy that died is taken over.
namespace RunningCopy {

enum class Claim {
    Running,    // this process is the running copy (or no lock can be made here at all)
    HandedOver, // another copy runs and has the arguments: this one ends, with exit code 0
    NoAnswer,   // another copy holds the lock but took no hand-over within a second
};

// Makes this process the running copy for folder, or hands arguments to the copy that is.
// Gives up after about a second. Asked again for the folder it holds, answers Running at
// once; for another folder, gives the first one up.
Claim claim(const FolderItem& folder, const QStringList& arguments);

// When this process took the lock; invalid when it holds none.
QDateTime lockedSince();

// True once this process has given way to another running copy (HandedOver or NoAnswer): it
// must neither read nor write the settings.
bool gaveWay();

// Gives the claim up: the lock file and the socket go. The end of the application does it too.
void release();

// What the running copy does with the arguments of a later start. The default brings the
// main window to the front (and a modal window over it, if one is open).
using HandOverHandler = std::function<void(const QStringList& arguments)>;
// Installs handler and answers the one it replaces.
HandOverHandler setHandOverHandler(HandOverHandler handler);

} // namespace RunningCopy
