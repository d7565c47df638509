/*
 * Builds the program's single menu bar and keeps its Edit items in step with the focused text
 * field. Menus and items are found later by the object names that addNamedMenu and addNamedItem
 * give them. followFocus runs on each focus change, rewires the bar to the new QLineEdit's signals
 * and calls updateEditItems, which also runs on clipboard changes and from holdItems. While
 * m_itemsHeld is set, a running job keeps every Edit item disabled whatever has the focus.
 */
#include "ui/menu_bar1.h"

#include "identity/tarnwick.h"
#include "ui/controls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QOperatingSystemVersion>

namespace {

// Applies an editing command to the text field that has the focus, if any.
template <class Command> void onFocusedField(Command command)
{
    // qobject_cast yields null for any other focused widget, or for none, so the command is then
    // ignored.
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        (field->*command)();
}

} // namespace

MenuBar1* MenuBar1::instance()
{
    // The QPointer clears itself if the bar is deleted, for instance by a window that took it
    // over, so the next call builds a fresh one.
    static QPointer<MenuBar1> bar;
    if (!bar)
        bar = new MenuBar1;
    return bar;
}

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));

    QMenu* file = addNamedMenu("FileMenu", tr("&File"));
    QAction* about = addNamedItem(file, "About", tr("About Marrowind..."), QKeySequence());
    about->setMenuRole(QAction::AboutRole);
    QAction* quit = addNamedItem(file, "FileQuit", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    // Ctrl+Q quits from every window of the program, the progress window of a job included.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    // closeAllWindows closes each top-level window in turn, so quitting runs every window's own
    // close handling.
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    QMenu* edit = addNamedMenu("EditMenu", tr("&Edit"));
    connect(addNamedItem(edit, "EditUndo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, [] { onFocusedField(&QLineEdit::undo); });
    edit->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    connect(addNamedItem(edit, "EditCut", tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, [] { onFocusedField(&QLineEdit::cut); });
    connect(addNamedItem(edit, "EditCopy", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, [] { onFocusedField(&QLineEdit::copy); });
    connect(addNamedItem(edit, "EditPaste", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V)),
            &QAction::triggered, [] { onFocusedField(&QLineEdit::paste); });
    connect(addNamedItem(edit, "EditClear", tr("&Delete"), QKeySequence()), &QAction::triggered,
            [] { onFocusedField(&QLineEdit::del); });
    edit->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    connect(
        addNamedItem(edit, "EditSelectAll", tr("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A)),
        &QAction::triggered, [] { onFocusedField(&QLineEdit::selectAll); });

    // Choices beyond the window's two options, each remembered by the main window.
    QMenu* options = addNamedMenu("OptionsMenu", tr("&Options"));
    // These items are only made checkable here; nothing in this constructor connects them.
    for (const auto& [name, text] :
         {std::pair{"OptionsCheckHeaders", tr("Check That Header Rows &Match")},
          std::pair{"OptionsEnsureNewline", tr("&End Each File With a Line Break")},
          std::pair{"OptionsStripMarks", tr("Remove &Byte-Order Marks")},
          std::pair{"OptionsReplaceOutput", tr("&Replace the Output File")}})
        addNamedItem(options, name, text, QKeySequence())->setCheckable(true);
    options->addSeparator()->setObjectName(QStringLiteral("UntitledMenu2"));
    addNamedItem(options, "OptionsColumnName", tr("File &Column Name\u2026"), QKeySequence());
    addNamedItem(options, "OptionsPreview", tr("&Preview Files\u2026"),
                 QKeySequence(Qt::CTRL | Qt::Key_L));

    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* focused) { followFocus(focused); });
    // Paste depends on the clipboard, not on the field, so a clipboard change alone must refresh
    // the items.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MenuBar1::updateEditItems);
    followFocus(QApplication::focusWidget());
}

void MenuBar1::followFocus(QWidget* focused)
{
    // Drops the previous field's connections, so its edits no longer refresh the items; once that
    // field is destroyed the QPointer reads null and the step is skipped.
    if (m_field)
        disconnect(m_field, nullptr, this, nullptr);
    m_field = qobject_cast<QLineEdit*>(focused);
    if (m_field) {
        // Typing, undoing and pasting change the text, and with it what Undo can do.
        connect(m_field, &QLineEdit::textChanged, this, &MenuBar1::updateEditItems);
        connect(m_field, &QLineEdit::selectionChanged, this, &MenuBar1::updateEditItems);
    }
    updateEditItems();
}

void MenuBar1::holdItems(bool held)
{
    m_itemsHeld = held;
    findControl<QAction>(this, "About")->setEnabled(!held);
    // Goes over all the Options menu's actions, its separator included, so every option follows
    // the hold.
    for (QAction* item : findControl<QMenu>(this, "OptionsMenu")->actions())
        item->setEnabled(!held);
    updateEditItems();
}

void MenuBar1::updateEditItems()
{
    // A held bar behaves as if no field had the focus, so each Edit item below comes out disabled;
    // Undo, for example, stays off even while the field could undo.
    const QLineEdit* field = m_itemsHeld ? nullptr : m_field.data();
    const bool selection = field != nullptr && field->hasSelectedText();
    const auto enable = [this](const char* name, bool enabled) {
        findControl<QAction>(this, name)->setEnabled(enabled);
    };
    enable("EditUndo", field != nullptr && field->isUndoAvailable());
    enable("EditCut", selection);
    enable("EditCopy", selection);
    enable("EditPaste", field != nullptr && !QApplication::clipboard()->text().isEmpty());
    enable("EditClear", selection);
    enable("EditSelectAll", field != nullptr && !field->text().isEmpty());
}

QMenu* MenuBar1::addNamedMenu(const char* name, const QString& text)
{
    QMenu* menu = addMenu(text);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu and its title action share one name, so a lookup under that name can find either
    // the QMenu or the QAction.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* MenuBar1::addNamedItem(QMenu* menu, const char* name, const QString& text,
                                const QKeySequence& shortcut)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    return item;
}

QMenu* MenuBar1::Item(int index) const
{
    const QList<QAction*> menus = actions();
    // Until hideFileMenu adds a menu the bar holds three, so index 3 returns nullptr.
    if (index < 0 || index >= menus.size())
        return nullptr;
    return menus[index]->menu();
}

void MenuBar1::hideFileMenu()
{
    QMenu* file = findControl<QMenu>(this, "FileMenu");
    file->menuAction()->setVisible(false);
    // On macOS the application menu takes About and Quit by their roles.
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::MacOS)
        return;
    QMenu* application = new QMenu(QString::fromLatin1(tarnwick::kProductName), this);
    application->setObjectName(QStringLiteral("ApplicationMenu"));
    // addActions shares the same QAction objects, so shortcuts, roles, connections and the
    // enabling of About by holdItems all carry over.
    application->addActions(file->actions());
    // Inserted before the first top-level action, the new menu takes index 0, and the File, Edit
    // and Options menus each move up by one.
    insertMenu(actions().constFirst(), application);
}
