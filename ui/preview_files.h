#pragma once

#include "ui/controls.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

// The Options menu's "Preview Files…": the files a job would combine now, in its order, and how
// many they are. It only shows names: nothing is read, written or locked. 360 x 320 on the
// design font, larger on a larger desktop font (LayoutScale); a name too long for the list is
// shortened in the middle, its tooltip whole. Close, Escape and the close box discard it.
class PreviewFiles : public QDialog
{
    Q_OBJECT

public:
    // The one preview of parent's: the one shown, or a new one built hidden.
    static PreviewFiles* instance(QWidget* parent);

    QLabel* FileCount() const { return findControl<QLabel>(this, "FileCount"); }
    QListWidget* FileList() const { return findControl<QListWidget>(this, "FileList"); }
    QPushButton* CloseButton() const { return findControl<QPushButton>(this, "CloseButton"); }

    // Shows names, the display names of the files in order, and their count.
    void showFiles(const QStringList& names);

private:
    explicit PreviewFiles(QWidget* parent);
    void Layout();
    void CreateControls();
};
