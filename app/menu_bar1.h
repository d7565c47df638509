#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The program's one menu bar: File (About, Quit) and Edit (the standard editing commands).
// Menus and items carry their names as objectName. The Edit commands act on the text field
// that has the focus.
class MenuBar1 : public QMenuBar
{
    Q_OBJECT

public:
    // The one instance, built on the first call. A window that shows it takes it over.
    static MenuBar1* instance();

    // The top-level menu at index (0: File, 1: Edit, then the application menu once the File
    // menu is hidden on hosts without one); nullptr when there is none.
    QMenu* Item(int index) const;

    // Hides the File menu. Its About and Quit stay reachable, with their shortcut: macOS's
    // application menu takes them by their roles; elsewhere a "Marrowind" menu at the front
    // holds them.
    void hideFileMenu();

private:
    MenuBar1();
    QMenu* addNamedMenu(const char* name, const QString& text);
    QAction* addNamedItem(QMenu* menu, const char* name, const QString& text,
                          const QKeySequence& shortcut);
};
