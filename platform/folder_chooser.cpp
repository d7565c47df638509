/*
 * Holds the current chooser in a function-static std::function that starts as chooseNothing;
 * ShowModal passes the dialog's settings to whatever is installed.
 */
#include "platform/folder_chooser.h"

namespace {

FolderItem chooseNothing(const SelectFolderDialog&)
{
    return {};
}

FolderChooser& currentChooser()
{
    static FolderChooser chooser = chooseNothing;
    return chooser;
}

} // namespace

FolderItem SelectFolderDialog::ShowModal() const
{
    return currentChooser()(*this);
}

FolderChooser SetFolderChooser(FolderChooser chooser)
{
    FolderChooser previous = std::move(currentChooser());
    // An empty function is never stored, so ShowModal always has something to call.
    currentChooser() = chooser ? std::move(chooser) : FolderChooser(chooseNothing);
    return previous;
}
