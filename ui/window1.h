#pragma once

#include "combine/combine_job.h"
#include "platform/folder_item.h"
#include "ui/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPair>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QToolButton>

class QDropEvent;

// The main window: four numbered steps (input folder, output folder, output name and type,
// combine), their status lines, the two options, "Reload Last Session" and "?". Its content
// area is 402 x 542 on the design font, larger on a larger desktop font (LayoutScale), and never
// changes size once built. Controls carry their names as objectName; there is
// one accessor per control and per menu item.
//
// A folder dropped on the window is chosen as its dialog would choose it: on the Step 2 row
// (label, button and status line) as the output folder, on the Step 1 row or anywhere else in
// the upper half of the content as the input folder. Files, several items, drops in the lower
// half and drops during a job are refused (the cursor shows it) and change nothing.
class Window1 : public QMainWindow
{
    Q_OBJECT

public:
    // The one main window, built hidden on the first call. Its owner (the program's main)
    // deletes it; the next call after that builds a new one.
    static Window1* instance();

    // The window's state, mirrored into the preferences under the same names.
    FolderItem outputFolder;
    FolderItem sourceFolder;
    QString targetFilename;
    // With "Add Input Filename", the text in front of the header row instead of the file's
    // name; empty for the file's name (File Column Name…).
    QString fileColumnName;

    // Controls, in build order, each with its role. The names are the layout's own, kept as
    // they are so that the layout tables, the tests and the accessibility names line up
    // (docs/architecture.md, "Names and conventions").
    // The introduction above the steps
    QLabel* StaticText1() const { return findControl<QLabel>(this, "StaticText1"); }
    // "Step 1:"
    QLabel* StaticText2() const { return findControl<QLabel>(this, "StaticText2"); }
    // "Select Input Folder"
    QPushButton* PushButton1() const { return findControl<QPushButton>(this, "PushButton1"); }
    // "Select Output Folder"
    QPushButton* PushButton2() const { return findControl<QPushButton>(this, "PushButton2"); }
    // "Step 2:"
    QLabel* StaticText3() const { return findControl<QLabel>(this, "StaticText3"); }
    // "Step 3:"
    QLabel* StaticText4() const { return findControl<QLabel>(this, "StaticText4"); }
    // The output file's name
    QLineEdit* TextField1() const { return findControl<QLineEdit>(this, "TextField1"); }
    // "Step 4:"
    QLabel* StaticText5() const { return findControl<QLabel>(this, "StaticText5"); }
    // "Combine Files": runs the job
    QPushButton* PushButton3() const { return findControl<QPushButton>(this, "PushButton3"); }
    // Step 1's status line: the input folder
    QLabel* steptext() const { return findControl<QLabel>(this, "steptext"); }
    // Step 2's status line: the output folder
    QLabel* steptext1() const { return findControl<QLabel>(this, "steptext1"); }
    // Step 3's status line: the output name
    QLabel* steptext11() const { return findControl<QLabel>(this, "steptext11"); }
    // Step 4's status line, after a job
    QLabel* steptext111() const { return findControl<QLabel>(this, "steptext111"); }
    // "Choose Filename for Output:"
    QLabel* StaticText6() const { return findControl<QLabel>(this, "StaticText6"); }
    // The result of the last job (teal)
    QLabel* mode_status() const { return findControl<QLabel>(this, "mode_status"); }
    // "Options", the heading
    QLabel* StaticText7() const { return findControl<QLabel>(this, "StaticText7"); }
    // Option: skip each later file's first line
    QCheckBox* skip_header() const { return findControl<QCheckBox>(this, "skip_header"); }
    // The rule above the options
    QFrame* Separator1() const { return findControl<QFrame>(this, "Separator1"); }
    // The output type, ".txt" or ".csv"
    QComboBox* PopupMenu1() const { return findControl<QComboBox>(this, "PopupMenu1"); }
    // "Reload Last Session"
    QToolButton* BevelButton1() const { return findControl<QToolButton>(this, "BevelButton1"); }
    // Option: each row starts with its file's name
    QCheckBox* add_filename() const { return findControl<QCheckBox>(this, "add_filename"); }
    // "?": the About and help window
    QToolButton* BevelButton2() const { return findControl<QToolButton>(this, "BevelButton2"); }
    // "Result:"
    QLabel* StaticText51() const { return findControl<QLabel>(this, "StaticText51"); }
    // The review link (store edition, fifth launch)
    QLabel* review_link() const { return findControl<QLabel>(this, "review_link"); }

    // Menu items of the window's menu bar.
    QMenu* EditMenu() const { return findControl<QMenu>(this, "EditMenu"); }
    QAction* EditSelectAll() const { return findControl<QAction>(this, "EditSelectAll"); }
    QAction* UntitledMenu0() const { return findControl<QAction>(this, "UntitledMenu0"); }
    QAction* EditClear() const { return findControl<QAction>(this, "EditClear"); }
    QAction* EditPaste() const { return findControl<QAction>(this, "EditPaste"); }
    QAction* EditCopy() const { return findControl<QAction>(this, "EditCopy"); }
    QAction* EditCut() const { return findControl<QAction>(this, "EditCut"); }
    QAction* UntitledMenu1() const { return findControl<QAction>(this, "UntitledMenu1"); }
    QAction* EditUndo() const { return findControl<QAction>(this, "EditUndo"); }
    QMenu* FileMenu() const { return findControl<QMenu>(this, "FileMenu"); }
    QAction* FileQuit() const { return findControl<QAction>(this, "FileQuit"); }
    QAction* About() const { return findControl<QAction>(this, "About"); }
    QMenu* OptionsMenu() const { return findControl<QMenu>(this, "OptionsMenu"); }
    QAction* OptionsCheckHeaders() const
    {
        return findControl<QAction>(this, "OptionsCheckHeaders");
    }
    QAction* OptionsEnsureNewline() const
    {
        return findControl<QAction>(this, "OptionsEnsureNewline");
    }
    QAction* OptionsStripMarks() const { return findControl<QAction>(this, "OptionsStripMarks"); }
    QAction* OptionsReplaceOutput() const
    {
        return findControl<QAction>(this, "OptionsReplaceOutput");
    }
    QAction* UntitledMenu2() const { return findControl<QAction>(this, "UntitledMenu2"); }
    QAction* OptionsColumnName() const { return findControl<QAction>(this, "OptionsColumnName"); }
    QAction* OptionsPreview() const { return findControl<QAction>(this, "OptionsPreview"); }

    // Handlers.
    void PushButton1_Action();
    void PushButton2_Action();
    void TextField1_LostFocus();
    void PushButton3_Action();
    void BevelButton1_Action();
    // "?" and the About menu item show the About and help window.
    void BevelButton2_Action();
    bool _About_Action();
    // The four checkable Options items store their state under their own keys.
    void _OptionsCheckHeaders_Action();
    void _OptionsEnsureNewline_Action();
    void _OptionsStripMarks_Action();
    void _OptionsReplaceOutput_Action();
    // Opens the file column's dialog (FileColumnDialog), window-modal; what it chooses becomes
    // fileColumnName and is stored.
    void _OptionsColumnName_Action();
    // Shows the files a job would combine now, in order (PreviewFiles); without an input folder
    // asks for one. Reads no file and writes nothing.
    void _OptionsPreview_Action();
    void AddMenuHandlers();
    // Enables "Reload Last Session" when complete settings of the last run are stored, and
    // sets the Options items and fileColumnName as stored (absent: off, empty).
    // Runs when the window is first shown, which start-up does after opening the preferences.
    void Event_Open();
    // Writes the preferences, then quits the program with exit code 0.
    void Event_Close();
    // True while "Combine Files" runs its job.
    bool combining() const { return m_combining; }
    void checkSourceFolder();
    void checkOutputFolder();
    void enableCombineButton();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Window1();
    void Layout();
    void CreateControls();
    // Grows the window and its controls with a desktop font larger than the design's.
    void growWithFont();
    void showAbout();
    // Takes the name from the field, shows it in the step 3 line, stores it and writes the
    // preferences file.
    void takeName();
    // While a job runs, every control and menu item that could change it takes no input;
    // afterwards each is as it was.
    void holdStill();
    void release();
    // Shows folder's name in its step's status line through the pattern chosen (or what is
    // missing) and stores it under key, then enables Combine Files when both folders are chosen.
    void showFolder(const FolderItem& folder, QLabel* line, const QString& key,
                    const QString& chosen, const QString& missing);
    // Takes or refuses a drag (enter, move or drop) at position in the content area.
    void handleDrag(QDropEvent* event, const QPoint& position);
    // The job's choices as the window and its Options menu hold them now.
    CombineOptions chosenOptions() const;
    // The checkable Options items, each with the key it is stored under.
    QList<QPair<QAction*, QString>> optionItems() const;

    bool m_opened = false;
    bool m_combining = false;
    bool m_cancelRequested = false; // Cancel, or the window closing, during the job
    bool m_quitAfterJob = false;
    QList<QPair<QPointer<QWidget>, bool>> m_heldControls;
    QPointer<QWidget> m_columnDialog;
};
