#pragma once

#include "platform/folder_item.h"

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The main window: four numbered steps (input folder, output folder, output name and type,
// combine), their status lines, the two options, "Reload Last Session" and "?". Its content
// area is 402 x 542 and never changes size. Controls carry their names as objectName; there is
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
    // The one main window, built hidden on the first call.
    static Window1* instance();

    // The window's state, mirrored into the preferences under the same names.
    FolderItem outputFolder;
    FolderItem sourceFolder;
    QString targetFilename;

    // Controls, in build order.
    QLabel* StaticText1() const;
    QLabel* StaticText2() const;
    QPushButton* PushButton1() const;
    QPushButton* PushButton2() const;
    QLabel* StaticText3() const;
    QLabel* StaticText4() const;
    QLineEdit* TextField1() const;
    QLabel* StaticText5() const;
    QPushButton* PushButton3() const;
    QLabel* steptext() const;
    QLabel* steptext1() const;
    QLabel* steptext11() const;
    QLabel* steptext111() const;
    QLabel* StaticText6() const;
    QLabel* mode_status() const;
    QLabel* StaticText7() const;
    QCheckBox* skip_header() const;
    QFrame* Separator1() const;
    QComboBox* PopupMenu1() const;
    QToolButton* BevelButton1() const;
    QCheckBox* add_filename() const;
    QToolButton* BevelButton2() const;
    QLabel* StaticText51() const;
    QLabel* review_link() const;

    // Menu items of the window's menu bar.
    QMenu* EditMenu() const;
    QAction* EditSelectAll() const;
    QAction* UntitledMenu0() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* UntitledMenu1() const;
    QAction* EditUndo() const;
    QMenu* FileMenu() const;
    QAction* FileQuit() const;
    QAction* About() const;

    // Handlers.
    void PushButton1_Action();
    void PushButton2_Action();
    void TextField1_LostFocus();
    void PushButton3_Action();
    void BevelButton1_Action();
    // "?" and the About menu item show the About and help window.
    void BevelButton2_Action();
    bool _About_Action();
    void AddMenuHandlers();
    // Enables "Reload Last Session" when complete settings of the last run are stored.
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
    template <class Control> Control* control(const char* name) const;
    void showAbout();
    // While a job runs, every control and menu item that could change it takes no input;
    // afterwards each is as it was.
    void holdStill();
    void release();
    // Takes or refuses a drag (enter, move or drop) at position in the content area.
    void handleDrag(QDropEvent* event, const QPoint& position);

    bool m_opened = false;
    bool m_combining = false;
    bool m_cancelRequested = false; // Cancel, or the window closing, during the job
    bool m_quitAfterJob = false;
    QList<QPair<QPointer<QWidget>, bool>> m_heldControls;
    QList<QPair<QPointer<QAction>, bool>> m_heldItems;
};
