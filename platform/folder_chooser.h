#pragma once

#include "platform/folder_item.h"

#include <QString>
#include <functional>

// A modal "choose a folder" dialog. ShowModal goes through a replaceable chooser: the desktop
// program installs a real dialog, tests a scripted one; without one, nothing is chosen.
struct SelectFolderDialog
{
    QString ActionButtonCaption; // the caption of the button that accepts the folder
    QString Title;
    QString PromptText;          // a line telling what to choose
    FolderItem InitialDirectory; // where the dialog opens; nil for the chooser's default

    // The chosen folder, or nil when the user cancels.
    FolderItem ShowModal() const;
};

using FolderChooser = std::function<FolderItem(const SelectFolderDialog& dialog)>;

// Installs chooser (an empty one restores the default, which chooses nothing) and returns the
// one it replaces.
FolderChooser SetFolderChooser(FolderChooser chooser);
