#pragma once

#include <QMenuBar>

#include <QPointer>

class QAction;
class QLineEdit;
class QMenu;

// The program's one menu bar: File (About, Quit), Edit (the standard editing commands) and
// Options (the job's choices beyond the window's two check boxes, which the main window keeps
// and acts on: four checkable items, the file column's name and a preview of the files).
// Menus and items carry their names as objectName. The Edit commands act on the text field
// that has the focus, and each is enabled only while it can: Undo while the field can undo,
// Cut, Copy and Delete while it has a selection, Paste while the clipboard holds text, Select
// All while the field holds text. With no text field in focus all are disabled.
class MenuBar1 : public QMenuBar
{
    Q_OBJECT

public:
    // The one instance, built on the first call. A window that shows it takes it over.
    static MenuBar1* instance();

    // The top-level menu at index (0: File, 1: Edit, 2: Options, then the application menu once
    // the File menu is hidden on hosts without one); nullptr when there is none.
    QMenu* Item(int index) const;

    // Hides the File menu. Its About and Quit stay reachable, with their shortcut: macOS's
    // application menu takes them by their roles; elsewhere a "Marrowind" menu at the front
    // holds them.
    void hideFileMenu();

    // While held (a job runs), About, every Edit item and every Options item are disabled
    // whatever has the focus; once released About and the Options items are enabled and the
    // Edit items follow the focused field again.
    void holdItems(bool held);

private:
    MenuBar1();
    void followFocus(QWidget* focused);
    void updateEditItems();
    QMenu* addNamedMenu(const char* name, const QString& text);
    QAction* addNamedItem(QMenu* menu, const char* name, const QString& text,
                          const QKeySequence& shortcut);

    QPointer<QLineEdit> m_field; // the text field in focus, if any
    bool m_itemsHeld = false;
};
