/*
 * Hands the platform layer's message box, folder chooser and address opener over to Qt Widgets and
 * QDesktopServices. installDesktopSeams registers the three handlers, so it must run after the
 * QApplication exists and before any of them is called.
 */
#include "ui/desktop_seams.h"

#include "platform/folder_chooser.h"
#include "platform/message_box.h"
#include "platform/show_url.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

void showMessageBox(const QString& text)
{
    // The box is parented to the active window. With no active window it is a top-level box.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

FolderItem chooseFolder(const SelectFolderDialog& dialog)
{
    QFileDialog chooser(QApplication::activeWindow(), dialog.Title);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.setOption(QFileDialog::DontUseNativeDialog); // so that caption and prompt show
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setLabelText(QFileDialog::Accept, dialog.ActionButtonCaption);
    // The prompt stands where the dialog names what it asks for.
    chooser.setLabelText(QFileDialog::LookIn, dialog.PromptText);
    // A nil initial directory leaves the chooser at its own starting folder.
    if (!dialog.InitialDirectory.isNil())
        chooser.setDirectory(QString::fromStdString(dialog.InitialDirectory.path().string()));
    // Cancel, Escape or an empty selection all give the default FolderItem. Otherwise the first
    // selected path is returned.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return FolderItem(chooser.selectedFiles().constFirst().toStdString());
}

} // namespace

void installDesktopSeams()
{
    SetMsgBoxHandler(showMessageBox);
    SetFolderChooser(chooseFolder);
    // Any address is passed to the desktop's default handler, and whether it opened is not
    // reported.
    SetShowURLHandler([](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
}
