// The main window: its frame and controls, its menu bar, keyboard focus, the editing commands,
// and the controller behind the four steps (folder choices, output name, reload, combine).

#include "ui/window1.h"

#include "combine/file_types1.h"
#include "identity/tarnwick.h"
#include "platform/folder_chooser.h"
#include "platform/termination.h"
#include "prefs/xml_dictionary.h"
#include "prefs/xml_preferences.h"
#include "tests/support/labelled_rows.h"
#include "tests/support/preferences_sandbox.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"
#include "tests/support/windows.h"
#include "ui/menu_bar1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::childProcesses;
using testing_support::describeEntry;
using testing_support::discardWindows;
using testing_support::folderText;
using testing_support::MsgBoxRecorder;
using testing_support::readFile;
using testing_support::ScriptedChooser;
using testing_support::ShownDialog;
using testing_support::SlowTools;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

using testing_support::PrintTo; // the rows below print as their label

const QString kFoldersMissing = QStringLiteral("You must select input and output folders first!");

// A fresh main window on a first launch: the identity stored, the preferences opened from an
// empty application-data folder, no dialog or message box able to block.
class MainWindowTest : public ::testing::Test, protected testing_support::PreferencesSandbox
{
protected:
    void SetUp() override
    {
        FileTypes1::Initialize();
        discardWindows<Window1>();
        tarnwick::storeIdentity("Marrowind", "mw", "production", "direct");
        XMLPreferences::InitPrefFile();
        window = Window1::instance();
    }

    void TearDown() override { discardWindows<Window1>(); }

    // Shows the window (its first showing opens it) and makes it the active window, so that
    // keyboard focus and shortcuts work.
    bool showActive() const
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // Chooses the input and output folders through their buttons' handlers.
    void chooseFolders(const fs::path& input, const fs::path& output)
    {
        chooser.answers = {FolderItem(input), FolderItem(output)};
        window->PushButton1_Action();
        window->PushButton2_Action();
    }

    MsgBoxRecorder box;
    ScriptedChooser chooser;
    Window1* window = nullptr;
};

// --- Frame and controls

enum class Kind { Label, PushButton, TextField, CheckBox, PopupMenu, Separator, BevelButton };

// How a control is drawn, beyond its text and colour.
struct Look
{
    bool enabled = true;
    bool wordWrap = false;
    bool bold = false;
};

struct ControlRow
{
    const char* name;
    std::function<QWidget*(const Window1*)> accessor;
    Kind kind;
    QRect geometry;
    const char* text;
    const char* color = nullptr; // labels' text colour
    Look look = {};
};

#define ACCESSOR(control) [](const Window1* w) -> QWidget* { return w->control(); }

const char* const kBlack = "#000000";
const char* const kGreen = "#008040";
const char* const kTeal = "#008080";

// The window's controls in build order, with their places in the content area.
// clang-format off
const std::vector<ControlRow> kControls = {
    {"StaticText1", ACCESSOR(StaticText1), Kind::Label, {14, 5, 329, 31}, "Combine multiple .txt or .csv files into a single file, in four easy steps:", kBlack, {.wordWrap = true}},
    {"StaticText2", ACCESSOR(StaticText2), Kind::Label, {14, 51, 77, 20}, "Step 1:", kBlack},
    {"PushButton1", ACCESSOR(PushButton1), Kind::PushButton, {80, 51, 192, 20}, "Select Input Folder"},
    {"PushButton2", ACCESSOR(PushButton2), Kind::PushButton, {79, 123, 192, 20}, "Select Output Folder"},
    {"StaticText3", ACCESSOR(StaticText3), Kind::Label, {14, 123, 77, 20}, "Step 2:", kBlack},
    {"StaticText4", ACCESSOR(StaticText4), Kind::Label, {14, 192, 54, 20}, "Step 3:", kBlack},
    {"TextField1", ACCESSOR(TextField1), Kind::TextField, {80, 211, 144, 22}, "OutputFile"},
    {"StaticText5", ACCESSOR(StaticText5), Kind::Label, {14, 276, 77, 20}, "Step 4:", kBlack},
    {"PushButton3", ACCESSOR(PushButton3), Kind::PushButton, {80, 276, 191, 20}, "Combine Files", nullptr, {.enabled = false}},
    {"steptext", ACCESSOR(steptext), Kind::Label, {80, 82, 302, 20}, "", kGreen},
    {"steptext1", ACCESSOR(steptext1), Kind::Label, {80, 155, 302, 20}, "", kGreen},
    {"steptext11", ACCESSOR(steptext11), Kind::Label, {79, 241, 303, 20}, "", kGreen},
    {"steptext111", ACCESSOR(steptext111), Kind::Label, {80, 308, 302, 20}, "", kGreen},
    {"StaticText6", ACCESSOR(StaticText6), Kind::Label, {80, 190, 205, 20}, "Choose Filename for Output:", kBlack},
    {"mode_status", ACCESSOR(mode_status), Kind::Label, {80, 336, 302, 59}, "", kTeal, {.wordWrap = true}},
    {"StaticText7", ACCESSOR(StaticText7), Kind::Label, {14, 427, 281, 17}, "Options", kBlack, {.wordWrap = true, .bold = true}},
    {"skip_header", ACCESSOR(skip_header), Kind::CheckBox, {14, 456, 368, 21}, "Skip first line (Header row) in all files except first."},
    {"Separator1", ACCESSOR(Separator1), Kind::Separator, {14, 407, 374, 8}, ""},
    {"PopupMenu1", ACCESSOR(PopupMenu1), Kind::PopupMenu, {236, 211, 79, 20}, ".txt"},
    {"BevelButton1", ACCESSOR(BevelButton1), Kind::BevelButton, {247, 422, 135, 22}, "Reload Last Session"},
    {"add_filename", ACCESSOR(add_filename), Kind::CheckBox, {14, 481, 368, 26}, "Add Input Filename to each row in output file."},
    {"BevelButton2", ACCESSOR(BevelButton2), Kind::BevelButton, {362, 8, 26, 24}, "?"},
    {"StaticText51", ACCESSOR(StaticText51), Kind::Label, {14, 333, 77, 20}, "Result:", kBlack},
    {"review_link", ACCESSOR(review_link), Kind::Label, {297, 519, 100, 20}, "", kBlack},
};
// clang-format on

#undef ACCESSOR

// The text a control shows: a label's or button's text, the field's text, the chosen row.
QString shownText(QWidget* control, Kind kind)
{
    switch (kind) {
    case Kind::Label:
        return static_cast<QLabel*>(control)->text();
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::BevelButton:
        return static_cast<QAbstractButton*>(control)->text();
    case Kind::TextField:
        return static_cast<QLineEdit*>(control)->text();
    case Kind::PopupMenu:
        return static_cast<QComboBox*>(control)->currentText();
    case Kind::Separator:
        return {};
    }
    return {};
}

bool isOfKind(QWidget* control, Kind kind)
{
    switch (kind) {
    case Kind::Label:
        return qobject_cast<QLabel*>(control) != nullptr;
    case Kind::PushButton:
        return qobject_cast<QPushButton*>(control) != nullptr;
    case Kind::TextField:
        return qobject_cast<QLineEdit*>(control) != nullptr;
    case Kind::CheckBox:
        return qobject_cast<QCheckBox*>(control) != nullptr;
    case Kind::PopupMenu:
        return qobject_cast<QComboBox*>(control) != nullptr;
    case Kind::Separator: {
        auto* frame = qobject_cast<QFrame*>(control);
        return frame != nullptr && qobject_cast<QLabel*>(control) == nullptr &&
               frame->frameShape() == QFrame::HLine;
    }
    case Kind::BevelButton:
        return qobject_cast<QToolButton*>(control) != nullptr;
    }
    return false;
}

// Controls that the keyboard focus reaches; labels, the separator and bevel buttons never.
bool takesFocus(Kind kind)
{
    return kind == Kind::PushButton || kind == Kind::TextField || kind == Kind::CheckBox ||
           kind == Kind::PopupMenu;
}

TEST_F(MainWindowTest, ControlsAreBuiltAsLaidOut)
{
    QWidget* content = window->centralWidget();
    ASSERT_NE(content, nullptr);
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        QWidget* control = content->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(row.accessor(window), control);
        EXPECT_EQ(control->parentWidget(), content);
        EXPECT_TRUE(isOfKind(control, row.kind)) << control->metaObject()->className();
        EXPECT_EQ(control->geometry(), row.geometry);
        EXPECT_EQ(shownText(control, row.kind), QString::fromUtf8(row.text));
        if (row.name != std::string("BevelButton1")) { // decided when the window opens
            EXPECT_EQ(control->isEnabled(), row.look.enabled);
        }
        EXPECT_TRUE(control->isVisibleTo(window));
        EXPECT_EQ(control->font().bold(), row.look.bold);
        EXPECT_FALSE(control->font().italic());
        EXPECT_FALSE(control->font().underline());
        // The system font at its default size.
        EXPECT_EQ(control->font().family(), QApplication::font(control).family());
        EXPECT_EQ(control->font().pointSizeF(), QApplication::font(control).pointSizeF());
        if (takesFocus(row.kind)) {
            EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus);
        } else {
            EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
        }
        if (row.kind == Kind::Label) {
            auto* label = static_cast<QLabel*>(control);
            EXPECT_EQ(label->wordWrap(), row.look.wordWrap);
            EXPECT_EQ((label->alignment() & Qt::AlignHorizontal_Mask).toInt(), int(Qt::AlignLeft));
            // Black is the palette's text colour; other colours keep their hue (they may be
            // darker or lighter, to stay readable: see the contrast tests).
            const QColor shown = label->palette().color(QPalette::Active, QPalette::WindowText);
            const QColor layout(QString::fromLatin1(row.color));
            if (row.color == kBlack) {
                EXPECT_EQ(shown, window->palette().color(QPalette::Active, QPalette::WindowText));
            } else {
                EXPECT_NEAR(shown.hslHue(), layout.hslHue(), 2) << shown.name().toStdString();
                EXPECT_NEAR(shown.hslSaturation(), layout.hslSaturation(), 3);
            }
            const Qt::TextInteractionFlags interaction = label->textInteractionFlags();
            EXPECT_FALSE(interaction.testFlag(Qt::TextSelectableByMouse));
            EXPECT_FALSE(interaction.testFlag(Qt::TextSelectableByKeyboard));
            EXPECT_FALSE(interaction.testFlag(Qt::TextEditable));
        }
        if (row.kind == Kind::PushButton) {
            auto* button = static_cast<QPushButton*>(control);
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
            EXPECT_FALSE(button->isFlat());
        }
        if (row.kind == Kind::BevelButton) {
            auto* button = static_cast<QToolButton*>(control);
            EXPECT_FALSE(button->isCheckable());
            EXPECT_FALSE(button->isChecked());
            EXPECT_EQ(button->menu(), nullptr);
            EXPECT_TRUE(button->icon().isNull());
            EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText),
                      window->palette().color(QPalette::Active, QPalette::ButtonText));
        }
        if (row.kind == Kind::CheckBox) {
            EXPECT_FALSE(static_cast<QCheckBox*>(control)->isChecked());
        }
    }

    const QLineEdit* name = window->TextField1();
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_EQ(name->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(name->hasFrame());
    EXPECT_TRUE(name->inputMask().isEmpty());
    EXPECT_TRUE(name->placeholderText().isEmpty());
    EXPECT_EQ((name->alignment() & Qt::AlignHorizontal_Mask).toInt(), int(Qt::AlignLeft));
    EXPECT_EQ(name->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(name->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));

    // The combine job compares the chosen row with exactly these two texts.
    const QComboBox* extension = window->PopupMenu1();
    ASSERT_EQ(extension->count(), 2);
    EXPECT_EQ(extension->itemText(0), QStringLiteral(".txt"));
    EXPECT_EQ(extension->itemText(1), QStringLiteral(".csv"));
    EXPECT_EQ(extension->currentIndex(), 0);
    EXPECT_FALSE(extension->isEditable());

    // Nothing moves once the window is on screen, whatever is asked of it.
    ASSERT_TRUE(showActive());
    window->resize(900, 900);
    QCoreApplication::processEvents();
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        QWidget* control = row.accessor(window);
        EXPECT_EQ(control->geometry(), row.geometry);
        if (row.name != std::string("BevelButton1")) {
            EXPECT_TRUE(control->isVisible());
        }
    }
}

TEST_F(MainWindowTest, WindowIsAFixedSizeDocumentWindowBuiltHidden)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Marrowind"));
    EXPECT_EQ(window->centralWidget()->size(), QSize(402, 542));
    EXPECT_EQ(qobject_cast<MenuBar1*>(window->menuBar()), MenuBar1::instance());

    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
    EXPECT_EQ(window->windowType(), Qt::Window);

    ASSERT_TRUE(showActive());
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->menuBar()->isVisible());
    const QSize shown = window->size();
    window->resize(shown.width() + 300, shown.height() + 300);
    window->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), shown);
    EXPECT_EQ(window->centralWidget()->size(), QSize(402, 542));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Marrowind"));
}

// --- Menu bar

struct MenuItemRow
{
    const char* name;
    std::function<QAction*(const Window1*)> accessor;
    const char* text; // nullptr for a separator
    QKeySequence shortcut;
    QAction::MenuRole role = QAction::TextHeuristicRole; // checked for About and Quit only
};

#define ITEM(item) [](const Window1* w) -> QAction* { return w->item(); }

const std::vector<MenuItemRow> kFileItems = {
    {"About", ITEM(About), "About Marrowind...", QKeySequence(), QAction::AboutRole},
    {"FileQuit", ITEM(FileQuit), "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole},
};

const std::vector<MenuItemRow> kEditItems = {
    {"EditUndo", ITEM(EditUndo), "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"UntitledMenu1", ITEM(UntitledMenu1), nullptr, QKeySequence()},
    {"EditCut", ITEM(EditCut), "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
    {"EditCopy", ITEM(EditCopy), "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
    {"EditPaste", ITEM(EditPaste), "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
    {"EditClear", ITEM(EditClear), "&Delete", QKeySequence()},
    {"UntitledMenu0", ITEM(UntitledMenu0), nullptr, QKeySequence()},
    {"EditSelectAll", ITEM(EditSelectAll), "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A)},
};

#undef ITEM

// enabled: whether the items (not the separators) are enabled.
void expectItems(const Window1* window, const QMenu* menu, const std::vector<MenuItemRow>& rows,
                 bool enabled)
{
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuItemRow& row = rows[i];
        SCOPED_TRACE(row.name);
        const QAction* action = actions[qsizetype(i)];
        EXPECT_EQ(action->objectName(), QString::fromLatin1(row.name));
        EXPECT_EQ(row.accessor(window), action);
        EXPECT_EQ(action->isSeparator(), row.text == nullptr);
        if (row.text != nullptr) {
            EXPECT_EQ(action->text(), QString::fromUtf8(row.text));
        }
        EXPECT_EQ(action->shortcut(), row.shortcut) << action->shortcut().toString().toStdString();
        if (row.text != nullptr) {
            EXPECT_EQ(action->isEnabled(), enabled);
        }
        EXPECT_TRUE(action->isVisible());
        if (row.role != QAction::TextHeuristicRole) {
            EXPECT_EQ(action->menuRole(), row.role);
        }
    }
}

// (The Options menu, third, is checked with what it does in options_test.cpp.)
TEST_F(MainWindowTest, MenuBarHoldsFileAndEditMenus)
{
    auto* bar = qobject_cast<MenuBar1*>(window->menuBar());
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[2]->menu(), window->OptionsMenu());
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Edit"));
    ASSERT_NE(menus[0]->menu(), nullptr);
    ASSERT_NE(menus[1]->menu(), nullptr);
    EXPECT_EQ(menus[0]->menu()->objectName(), QStringLiteral("FileMenu"));
    EXPECT_EQ(menus[1]->menu()->objectName(), QStringLiteral("EditMenu"));
    EXPECT_EQ(window->FileMenu(), menus[0]->menu());
    EXPECT_EQ(window->EditMenu(), menus[1]->menu());
    EXPECT_EQ(bar->Item(0), window->FileMenu()); // the menu that start-up hides
    for (const QAction* menu : menus.first(2)) {
        EXPECT_TRUE(menu->shortcut().isEmpty());
        EXPECT_TRUE(menu->isVisible());
    }

    {
        SCOPED_TRACE("File");
        expectItems(window, window->FileMenu(), kFileItems, true);
    }
    {
        SCOPED_TRACE("Edit");
        // No text field has the focus yet: nothing to edit.
        expectItems(window, window->EditMenu(), kEditItems, false);
    }
}

// --- Keyboard

// The controls that the focus visits, from PushButton1 on, pressing key each time until it
// comes back to PushButton1 (or after too many steps).
QStringList focusWalk(Window1* window, Qt::Key key)
{
    window->PushButton1()->setFocus(Qt::OtherFocusReason);
    QStringList visited{QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                    : QStringLiteral("(none)")};
    for (int step = 0; step < 12; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr)
            break;
        QTest::keyClick(focused, key);
        focused = QApplication::focusWidget();
        visited << (focused ? focused->objectName() : QStringLiteral("(none)"));
        if (focused == window->PushButton1())
            break;
    }
    return visited;
}

TEST_F(MainWindowTest, TabVisitsTheControlsInTheirOrder)
{
    ASSERT_TRUE(showActive());
    const QStringList withoutCombine = {"PushButton1", "PushButton2",  "TextField1", "skip_header",
                                        "PopupMenu1",  "add_filename", "PushButton1"};
    EXPECT_EQ(focusWalk(window, Qt::Key_Tab), withoutCombine);

    TempDir folders;
    fs::create_directories(folders / "in");
    chooseFolders(folders / "in", folders.path());
    ASSERT_TRUE(window->PushButton3()->isEnabled());
    const QStringList withCombine = {"PushButton1", "PushButton2", "TextField1",   "PushButton3",
                                     "skip_header", "PopupMenu1",  "add_filename", "PushButton1"};
    EXPECT_EQ(focusWalk(window, Qt::Key_Tab), withCombine);

    QStringList backwards = withCombine;
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(focusWalk(window, Qt::Key_Backtab), backwards);
}

TEST_F(MainWindowTest, ReturnAndEscapePressNoButton)
{
    TempDir folders;
    fs::create_directories(folders / "in");
    writeFile(folders / "in" / "a.txt", "one\n");
    chooseFolders(folders / "in", folders.path());
    ASSERT_TRUE(showActive());
    const size_t dialogsBefore = chooser.shown.size();

    for (QWidget* focused : std::initializer_list<QWidget*>{
             window->PushButton1(), window->PushButton2(), window->PushButton3(),
             window->TextField1(), window->skip_header()}) {
        SCOPED_TRACE(focused->objectName().toStdString());
        focused->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClick(focused, Qt::Key_Enter);
        QTest::keyClick(focused, Qt::Key_Escape);
    }
    EXPECT_EQ(chooser.shown.size(), dialogsBefore);
    EXPECT_TRUE(window->steptext111()->text().isEmpty());
    EXPECT_FALSE(fs::exists(folders / "OutputFile.txt"));
    EXPECT_EQ(box.messages, QStringList());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, EditCommandsActOnTheFocusedNameField)
{
    ASSERT_TRUE(showActive());
    QLineEdit* name = window->TextField1();
    name->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), name);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    name->setText(QStringLiteral("Report 2024"));

    struct Step
    {
        const char* command;
        QAction* action;
        const char* text;      // the field's text afterwards
        const char* selection; // its selected text afterwards
        const char* clipboard;
    };
    const std::vector<Step> steps = {
        {"Select All", window->EditSelectAll(), "Report 2024", "Report 2024", "before"},
        {"Copy", window->EditCopy(), "Report 2024", "Report 2024", "Report 2024"},
        {"Cut", window->EditCut(), "", "", "Report 2024"},
        {"Paste", window->EditPaste(), "Report 2024", "", "Report 2024"},
        {"Undo", window->EditUndo(), "", "", "Report 2024"},
        {"Paste again", window->EditPaste(), "Report 2024", "", "Report 2024"},
        {"Select All again", window->EditSelectAll(), "Report 2024", "Report 2024", "Report 2024"},
        {"Delete", window->EditClear(), "", "", "Report 2024"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        ASSERT_NE(step.action, nullptr);
        step.action->trigger();
        EXPECT_EQ(name->text(), QString::fromUtf8(step.text));
        EXPECT_EQ(name->selectedText(), QString::fromUtf8(step.selection));
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(step.clipboard));
        EXPECT_EQ(QApplication::focusWidget(), name);
    }

    // Delete without a selection is disabled and does nothing.
    name->setText(QStringLiteral("abc"));
    name->setCursorPosition(1);
    window->EditClear()->trigger();
    EXPECT_EQ(name->text(), QStringLiteral("abc"));

    // With the focus elsewhere the field is left alone.
    window->PushButton1()->setFocus(Qt::OtherFocusReason);
    window->EditSelectAll()->trigger();
    window->EditCut()->trigger();
    EXPECT_EQ(name->text(), QStringLiteral("abc"));
}

// Which Edit items are enabled, in menu order, as a string: "U" Undo, "T" Cut, "C" Copy,
// "P" Paste, "D" Delete, "A" Select All, "-" for each disabled one.
std::string enabledEditItems(const Window1* window)
{
    std::string shown;
    const std::pair<QAction*, char> items[] = {
        {window->EditUndo(), 'U'},  {window->EditCut(), 'T'},   {window->EditCopy(), 'C'},
        {window->EditPaste(), 'P'}, {window->EditClear(), 'D'}, {window->EditSelectAll(), 'A'}};
    for (const auto& [item, letter] : items)
        shown += item->isEnabled() ? letter : '-';
    return shown;
}

// Each Edit item is enabled exactly while it can act on the focused text field.
TEST_F(MainWindowTest, EditItemsFollowTheFocusedField)
{
    ASSERT_TRUE(showActive());
    QLineEdit* name = window->TextField1();
    QApplication::clipboard()->clear();

    struct Step
    {
        const char* label;
        std::function<void()> act;
        const char* enabled;
    };
    const std::vector<Step> steps = {
        {"focus on a button", [&] { window->PushButton1()->setFocus(Qt::OtherFocusReason); },
         "------"},
        {"focus in the field, nothing done yet", [&] { name->setFocus(Qt::OtherFocusReason); },
         "-----A"},
        {"text selected", [&] { name->selectAll(); }, "-TC-DA"},
        {"text on the clipboard", [&] { QApplication::clipboard()->setText("x"); }, "-TCPDA"},
        {"typed over the selection", [&] { QTest::keyClicks(name, "Q"); }, "U--P-A"},
        {"undone: the text and its selection are back", [&] { window->EditUndo()->trigger(); },
         "-TCPDA"},
        {"emptied by hand", [&] { QTest::keyClick(name, Qt::Key_Backspace); }, "U--P--"},
        {"clipboard emptied", [&] { QApplication::clipboard()->clear(); }, "U-----"},
        {"focus on a check box", [&] { window->skip_header()->setFocus(Qt::OtherFocusReason); },
         "------"},
        {"back in the field, which still can undo", [&] { name->setFocus(Qt::OtherFocusReason); },
         "U-----"},
        {"text put in, which ends the undo history",
         [&] { name->setText(QStringLiteral("Report")); }, "-----A"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        EXPECT_EQ(enabledEditItems(window), step.enabled);
    }
}

// --- Clicks and accessible names

// Points just inside each edge and corner of a control, in its parent's coordinates.
std::vector<QPoint> edgePoints(const QWidget* control)
{
    const QRect r = control->geometry();
    return {r.topLeft(),
            r.topRight(),
            r.bottomLeft(),
            r.bottomRight(),
            r.center(),
            {r.left(), r.center().y()},
            {r.right(), r.center().y()},
            {r.center().x(), r.top()},
            {r.center().x(), r.bottom()}};
}

// A control takes every click on it, at its very edges too: no label in front of it (such as
// "Step 2:", whose box covers the left 12 pixels of "Select Output Folder") catches one.
TEST_F(MainWindowTest, LabelsNeverTakeAClickMeantForAControl)
{
    ASSERT_TRUE(showActive());
    QWidget* content = window->centralWidget();
    for (QWidget* control : std::initializer_list<QWidget*>{
             window->PushButton1(), window->PushButton2(), window->TextField1(),
             window->PushButton3(), window->skip_header(), window->PopupMenu1(),
             window->BevelButton1(), window->add_filename(), window->BevelButton2()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        for (const QPoint& point : edgePoints(control)) {
            const QWidget* hit = content->childAt(point);
            EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
                << point.x() << "," << point.y() << " reaches "
                << (hit ? hit->objectName().toStdString() : "nothing");
        }
    }

    // A real click, through the window system, on the left edge of "Select Output Folder",
    // inside the box of "Step 2:".
    const QPoint edge = window->PushButton2()->geometry().topLeft() + QPoint(2, 10);
    ASSERT_TRUE(window->StaticText3()->geometry().contains(edge));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      content->mapTo(window, edge));
    ASSERT_EQ(chooser.shown.size(), 1u);
    EXPECT_EQ(chooser.shown.front().title, QStringLiteral("Select Output Folder"));
}

// What a screen reader is told of a control: its role and name, as the accessibility interface
// answers them.
struct Accessible
{
    QAccessible::Role role;
    QString name;
};

Accessible accessibleOf(QObject* control)
{
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(control);
    if (told == nullptr)
        return {QAccessible::NoRole, QStringLiteral("<none>")};
    return {told->role(), told->text(QAccessible::Name)};
}

// Every control has a role and a name that says what it does; those without a text of their
// own are named for it, the pop-up menu by what it chooses (its chosen row is its value), and
// the separator is a separator.
TEST_F(MainWindowTest, EveryControlTellsScreenReadersWhatItDoes)
{
    const struct
    {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    } rows[] = {
        {window->PushButton1(), QAccessible::Button, "Select Input Folder"},
        {window->PushButton2(), QAccessible::Button, "Select Output Folder"},
        {window->TextField1(), QAccessible::EditableText, "Output file name"},
        {window->PopupMenu1(), QAccessible::ComboBox, "Output file type"},
        {window->PushButton3(), QAccessible::Button, "Combine Files"},
        {window->skip_header(), QAccessible::CheckBox,
         "Skip first line (Header row) in all files except first."},
        {window->add_filename(), QAccessible::CheckBox,
         "Add Input Filename to each row in output file."},
        {window->BevelButton1(), QAccessible::Button, "Reload Last Session"},
        {window->BevelButton2(), QAccessible::Button, "About Marrowind"},
        {window->StaticText2(), QAccessible::StaticText, "Step 1:"},
        {window->Separator1(), QAccessible::Separator, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        const Accessible told = accessibleOf(row.control);
        EXPECT_EQ(told.role, row.role);
        EXPECT_EQ(told.name, QString::fromUtf8(row.name));
    }
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(window->PopupMenu1());
    EXPECT_EQ(menu->text(QAccessible::Value), QStringLiteral(".txt"));
    window->PopupMenu1()->setCurrentIndex(1);
    EXPECT_EQ(menu->text(QAccessible::Value), QStringLiteral(".csv"));
    ASSERT_EQ(menu->childCount(), 1);
    EXPECT_EQ(menu->child(0)->object(), static_cast<QObject*>(window->PopupMenu1()->view()));
    EXPECT_TRUE(menu->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
    EXPECT_EQ(accessibleOf(window).role, QAccessible::Window);
    EXPECT_EQ(accessibleOf(window).name, QStringLiteral("Marrowind"));
}

// --- Status lines

struct OddName
{
    const char* label;
    QString name;
    bool shortened; // too long for the line
};

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A tooltip's text as it reads.
QString plainText(const QString& toolTip)
{
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// Long and odd names are shortened in the middle, each control character shows as a space,
// the closing words stay, and the whole text is the tooltip and the accessible description. A
// name that fits is shown exactly, right-to-left ones as they are (the text engine shapes them).
TEST_F(MainWindowTest, StatusLinesShortenLongNamesInTheMiddleAndKeepTheirEnds)
{
    const OddName names[] = {
        {"plain", QStringLiteral("Invoices"), false},
        {"250 characters", repeated(QStringLiteral("Quarterly-report-"), 15).left(250), true},
        {"CJK", repeated(QStringLiteral("\u6587\u4ef6\u5939\u8d44\u6599"), 12), true},
        {"newline", QStringLiteral("two\nlines"), false},
        {"right to left", QStringLiteral("\u0645\u0644\u0641\u0627\u062a"), false},
        {"long right to left",
         repeated(QStringLiteral("\u0645\u0644\u0641\u0627\u062a \u0627\u0644\u0639\u0645\u0644 "),
                  9)
             .trimmed(),
         true},
    };
    ASSERT_TRUE(showActive());
    const fs::path output = makeFolder("out");
    for (const OddName& odd : names) {
        SCOPED_TRACE(odd.label);
        const fs::path input = makeFolder(odd.name.toStdString());
        writeFile(input / "a.txt", "a\n");
        chooseFolders(input, output);
        // The output is named after the folder, short of the longest file name allowed.
        window->TextField1()->setText(odd.name.left(120));
        window->PushButton3_Action();

        struct Line
        {
            QLabel* label;
            QString before, name, after;
        };
        const QString target = odd.name.left(120);
        const Line lines[] = {
            {window->steptext(), "The input folder is *", odd.name, "*."},
            {window->steptext11(), "Output file is *", target, "*. "},
            {window->steptext111(), "We're done. ", target, " created."},
        };
        for (const Line& line : lines) {
            SCOPED_TRACE(line.label->objectName().toStdString());
            const QString full = line.before + line.name + line.after;
            const QString shown = line.label->text();
            EXPECT_EQ(line.label->accessibleDescription(), full);
            EXPECT_EQ(plainText(line.label->toolTip()), full);
            EXPECT_LE(line.label->fontMetrics().horizontalAdvance(shown),
                      line.label->contentsRect().width());
            EXPECT_TRUE(shown.startsWith(line.before)) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(line.after)) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
            QString oneLine = full;
            oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
            const bool fits = line.label->fontMetrics().horizontalAdvance(oneLine) <=
                              line.label->contentsRect().width();
            if (fits) {
                EXPECT_EQ(shown, oneLine);
                continue;
            }
            EXPECT_TRUE(odd.shortened);
            // Shortened in the middle of the name: its start and end stay. (Joiners around the
            // "…" keep the letters next to it in the shapes they have within their words.)
            QString kept = shown.mid(line.before.size(),
                                     shown.size() - line.before.size() - line.after.size());
            kept.remove(QChar(0x200D));
            const qsizetype gap = kept.indexOf(QChar(0x2026));
            ASSERT_GT(gap, 0) << kept.toStdString();
            EXPECT_TRUE(line.name.startsWith(kept.left(gap)));
            EXPECT_TRUE(line.name.endsWith(kept.mid(gap + 1)));
            EXPECT_GT(kept.size() - 1 - gap, 0);
        }
    }
    // The result line carries its whole text too.
    EXPECT_EQ(window->mode_status()->accessibleDescription(),
              QStringLiteral("1 files checked and combined."));
    EXPECT_EQ(box.messages, QStringList());
}

// --- Drag and drop

// What became of a drag: whether it was taken on entering and moving, and whether the drop
// was taken, with which action.
struct DragOutcome
{
    bool entered = false;
    bool moved = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// A drag with data to position in the content area, delivered as Qt delivers it: to the control
// under it that takes drops, else to the nearest of its parents that does. The drop follows
// only when the move was taken, unless forceDrop.
// With leave, the drag leaves again instead of being dropped.
DragOutcome dragTo(Window1* window, const QPoint& position, const QMimeData& data,
                   Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                   bool forceDrop = false, bool leave = false)
{
    QWidget* content = window->centralWidget();
    QWidget* target = content->childAt(position);
    if (target == nullptr)
        target = content;
    while (target != nullptr && !(target->acceptDrops() && target->isEnabled()))
        target = target->parentWidget();
    DragOutcome outcome;
    if (target == nullptr)
        return outcome;
    const QPoint at = target->mapFrom(window, content->mapTo(window, position));
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    outcome.entered = enter.isAccepted();
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    outcome.moved = move.isAccepted();
    if (leave) {
        QDragLeaveEvent left;
        QCoreApplication::sendEvent(target, &left);
        return outcome;
    }
    if (outcome.moved || forceDrop) {
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        outcome.dropped = drop.isAccepted();
        outcome.action = drop.dropAction();
    }
    return outcome;
}

// Data as a file manager drags it: the items' addresses.
std::unique_ptr<QMimeData> draggedItems(const std::vector<fs::path>& items)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const fs::path& item : items)
        urls << QUrl::fromLocalFile(QString::fromStdString(item.string()));
    data->setUrls(urls);
    return data;
}

// What the window holds of its two folders, input then output: the status lines, the folders
// of its state and the stored settings.
std::string folderChoices(const Window1* window)
{
    const auto held = [](const FolderItem& folder) {
        return folder.isNil() ? std::string("nil") : folderText(folder.path());
    };
    return window->steptext()->text().toStdString() + " | " +
           window->steptext1()->text().toStdString() + " | " + held(window->sourceFolder) + " | " +
           held(window->outputFolder) + " | " +
           describeEntry(XMLPreferences::prefs, "sourceFolder") + " | " +
           describeEntry(XMLPreferences::prefs, "outputFolder");
}
const std::string kNoFolderChosen = " |  | nil | nil | absent | absent";

enum class Lands { InputFolder, OutputFolder, Refused };

struct DropCase
{
    const char* label;
    std::function<QPoint(const Window1*)> where; // in the content area
    Lands lands;
};

#define CENTRE(control) [](const Window1* w) { return w->control()->geometry().center(); }

const std::vector<DropCase> kFolderDrops = {
    {"step1Label", CENTRE(StaticText2), Lands::InputFolder},
    {"step1Button", CENTRE(PushButton1), Lands::InputFolder},
    {"step1Status", CENTRE(steptext), Lands::InputFolder},
    {"step2Label", CENTRE(StaticText3), Lands::OutputFolder},
    {"step2Button", CENTRE(PushButton2), Lands::OutputFolder},
    // The left edge of "Select Output Folder", where the "Step 2:" label lies too.
    {"step2ButtonEdge",
     [](const Window1* w) { return w->PushButton2()->geometry().topLeft() + QPoint(1, 5); },
     Lands::OutputFolder},
    {"step2Status", CENTRE(steptext1), Lands::OutputFolder},
    {"introduction", CENTRE(StaticText1), Lands::InputFolder},
    {"nameField", CENTRE(TextField1), Lands::InputFolder},
    {"typePopup", CENTRE(PopupMenu1), Lands::InputFolder},
    {"emptyUpperHalf", [](const Window1*) { return QPoint(350, 265); }, Lands::InputFolder},
    {"combineButton", [](const Window1*) { return QPoint(150, 280); }, Lands::Refused},
    {"resultLine", CENTRE(mode_status), Lands::Refused},
    {"options", CENTRE(skip_header), Lands::Refused},
    {"emptyLowerHalf", [](const Window1*) { return QPoint(350, 300); }, Lands::Refused},
};

#undef CENTRE

class FolderDropTest : public MainWindowTest, public ::testing::WithParamInterface<DropCase>
{
};

// A folder dropped where it lands is chosen exactly as its dialog would choose it: status
// line, state, remembered setting and "Combine Files"; elsewhere it changes nothing.
TEST_P(FolderDropTest, DroppedFolderIsChosenAsInItsDialog)
{
    const DropCase& drop = GetParam();
    ASSERT_TRUE(showActive());
    const fs::path other = makeFolder("Other");
    const fs::path dropped = makeFolder("Dropped Folder");
    // The other step's folder first, so that the drop alone decides about "Combine Files".
    chooser.answers = {FolderItem(other)};
    if (drop.lands == Lands::OutputFolder)
        window->PushButton1_Action();
    else
        window->PushButton2_Action();
    ASSERT_FALSE(window->PushButton3()->isEnabled());
    const QString inputLine = window->steptext()->text();
    const QString outputLine = window->steptext1()->text();

    const auto data = draggedItems({dropped});
    const DragOutcome outcome = dragTo(window, drop.where(window), *data);

    if (drop.lands == Lands::Refused) {
        EXPECT_FALSE(outcome.entered);
        EXPECT_FALSE(outcome.moved);
        EXPECT_EQ(window->steptext()->text(), inputLine);
        EXPECT_EQ(window->steptext1()->text(), outputLine);
        EXPECT_FALSE(window->PushButton3()->isEnabled());
        EXPECT_NE(describeEntry(XMLPreferences::prefs, "sourceFolder"), folderText(dropped));
        EXPECT_NE(describeEntry(XMLPreferences::prefs, "outputFolder"), folderText(dropped));
        return;
    }
    const bool input = drop.lands == Lands::InputFolder;
    EXPECT_TRUE(outcome.entered);
    EXPECT_TRUE(outcome.moved);
    EXPECT_TRUE(outcome.dropped);
    EXPECT_EQ(outcome.action, Qt::CopyAction) << "never a move: the folder stays where it is";
    EXPECT_TRUE(fs::is_directory(dropped));
    QLabel* status = input ? window->steptext() : window->steptext1();
    EXPECT_EQ(status->text(), input ? QStringLiteral("The input folder is *Dropped Folder*.")
                                    : QStringLiteral("The output folder is *Dropped Folder*."));
    EXPECT_EQ((input ? window->sourceFolder : window->outputFolder).path(), dropped);
    EXPECT_EQ(describeEntry(XMLPreferences::prefs, input ? "sourceFolder" : "outputFolder"),
              folderText(dropped));
    EXPECT_TRUE(window->PushButton3()->isEnabled());
    EXPECT_EQ(box.messages, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Places, FolderDropTest, ::testing::ValuesIn(kFolderDrops),
                         testing_support::LabelParamName());

// Anything but one folder is refused wherever it is dropped, and changes nothing; so is a
// folder that the source offers only to move.
TEST_F(MainWindowTest, DropsOtherThanOneFolderAreRefused)
{
    ASSERT_TRUE(showActive());
    const fs::path folder = makeFolder("Good");
    const fs::path second = makeFolder("Second");
    const fs::path file = makeFolder("files") / "a.txt";
    writeFile(file, "a\n");
    fs::create_directory_symlink(folder, home() / "link to Good");

    struct Refused
    {
        const char* label;
        std::unique_ptr<QMimeData> data;
        Qt::DropActions offered;
    };
    auto remote = std::make_unique<QMimeData>();
    remote->setUrls({QUrl(QStringLiteral("https://www.tarnwick.example/folder/"))});
    auto text = std::make_unique<QMimeData>();
    text->setText(QString::fromStdString(folder.string()));
    Refused cases[] = {
        {"a file", draggedItems({file}), Qt::CopyAction},
        {"two folders", draggedItems({folder, second}), Qt::CopyAction},
        {"a folder and a file", draggedItems({folder, file}), Qt::CopyAction},
        {"a missing folder", draggedItems({home() / "missing"}), Qt::CopyAction},
        {"a web address", std::move(remote), Qt::CopyAction | Qt::LinkAction},
        {"a folder's path as text", std::move(text), Qt::CopyAction},
        {"a folder offered only to move", draggedItems({folder}), Qt::MoveAction},
    };
    for (Refused& refused : cases) {
        SCOPED_TRACE(refused.label);
        for (const QPoint& where : {window->PushButton1()->geometry().center(),
                                    window->PushButton2()->geometry().center(), QPoint(350, 265)}) {
            const DragOutcome outcome = dragTo(window, where, *refused.data, refused.offered, true);
            EXPECT_FALSE(outcome.entered);
            EXPECT_FALSE(outcome.moved);
            EXPECT_FALSE(outcome.dropped);
        }
        EXPECT_EQ(folderChoices(window), kNoFolderChosen);
    }

    // A link to a folder is that folder, as in the dialog; a source that offers only a link
    // gets one.
    const auto link = draggedItems({home() / "link to Good"});
    const DragOutcome linked =
        dragTo(window, window->PushButton1()->geometry().center(), *link, Qt::LinkAction);
    EXPECT_TRUE(linked.dropped);
    EXPECT_EQ(linked.action, Qt::LinkAction);
    EXPECT_EQ(window->steptext()->text(), QStringLiteral("The input folder is *link to Good*."));
    EXPECT_EQ(box.messages, QStringList());
}

// A folder dragged over the window, where a drop would take it, and away again is not taken.
TEST_F(MainWindowTest, FolderDraggedOverAndAwayChangesNothing)
{
    ASSERT_TRUE(showActive());
    const fs::path folder = makeFolder("Passing");
    const auto data = draggedItems({folder});
    for (QWidget* over : {static_cast<QWidget*>(window->PushButton1()),
                          static_cast<QWidget*>(window->PushButton2())}) {
        SCOPED_TRACE(over->objectName().toStdString());
        const DragOutcome outcome =
            dragTo(window, over->geometry().center(), *data, Qt::CopyAction, false, true);
        EXPECT_TRUE(outcome.entered);
        EXPECT_TRUE(outcome.moved);
        EXPECT_FALSE(outcome.dropped);
    }
    EXPECT_EQ(folderChoices(window), kNoFolderChosen);
    EXPECT_FALSE(window->PushButton3()->isEnabled());
    EXPECT_EQ(box.messages, QStringList());
}

// A folder whose name is not UTF-8 is taken with its very bytes, as a file manager names it in
// the dragged address ("file:///.../data%FF"); so are names with spaces, "%" and non-ASCII
// letters.
TEST_F(MainWindowTest, DroppedFolderKeepsTheBytesOfItsName)
{
    ASSERT_TRUE(showActive());
    for (const std::string& name : {std::string("data\xff"), std::string("a b%25 \xc3\x84rger"),
                                    std::string("\xe6\x96\x87\xff\xfe")}) {
        SCOPED_TRACE(QByteArray::fromStdString(name).toPercentEncoding().toStdString());
        const fs::path folder = makeFolder("drops") / name;
        fs::create_directories(folder);
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"),
                     "file://" + QByteArray::fromStdString(folder.string()).toPercentEncoding("/") +
                         "\r\n");
        ASSERT_TRUE(dragTo(window, window->PushButton1()->geometry().center(), data).dropped);
        EXPECT_EQ(window->sourceFolder.path().string(), folder.string());
        EXPECT_EQ(describeEntry(XMLPreferences::prefs, "sourceFolder"), folderText(folder));
    }
    EXPECT_EQ(box.messages, QStringList());
}

// Text dragged onto the name field is the field's own business.
TEST_F(MainWindowTest, TextDroppedOnTheNameFieldGoesIntoIt)
{
    ASSERT_TRUE(showActive());
    QMimeData text;
    text.setText(QStringLiteral("Dropped"));
    window->TextField1()->clear();
    const DragOutcome outcome =
        dragTo(window, window->TextField1()->geometry().center(), text, Qt::CopyAction);
    EXPECT_TRUE(outcome.dropped);
    EXPECT_EQ(window->TextField1()->text(), QStringLiteral("Dropped"));
    EXPECT_TRUE(window->steptext()->text().isEmpty());
}

// --- Controller

TEST_F(MainWindowTest, FirstLaunchOffersNoReloadAndNoCombine)
{
    window->show();
    EXPECT_FALSE(window->BevelButton1()->isEnabled());
    EXPECT_TRUE(window->BevelButton1()->isVisible());
    EXPECT_FALSE(window->PushButton3()->isEnabled());
    for (QLabel* line : {window->steptext(), window->steptext1(), window->steptext11(),
                         window->steptext111(), window->mode_status()}) {
        EXPECT_TRUE(line->text().isEmpty()) << line->objectName().toStdString();
    }
    EXPECT_TRUE(window->sourceFolder.isNil());
    EXPECT_TRUE(window->outputFolder.isNil());
    EXPECT_TRUE(window->targetFilename.isEmpty());
    EXPECT_EQ(box.messages, QStringList());
}

// The stored settings of the last run decide, when the window opens, whether "Reload Last
// Session" is offered; the window's own state stays empty until it is used.
struct StoredSession
{
    const char* label;
    bool source; // an existing folder is stored under "sourceFolder"
    bool output;
    std::optional<QString> name;
    bool reloadEnabled;
};

class ReloadOfferTest : public MainWindowTest, public ::testing::WithParamInterface<StoredSession>
{
};

TEST_P(ReloadOfferTest, ReloadIsEnabledOnlyForACompleteSession)
{
    const StoredSession& session = GetParam();
    if (session.source)
        XMLPreferences::SetPrefFolderItem("sourceFolder", FolderItem(makeFolder("in")));
    if (session.output)
        XMLPreferences::SetPrefFolderItem("outputFolder", FolderItem(makeFolder("out")));
    if (session.name)
        XMLPreferences::SetPrefString("targetFilename", *session.name);

    window->show();
    EXPECT_EQ(window->BevelButton1()->isEnabled(), session.reloadEnabled);
    EXPECT_TRUE(window->sourceFolder.isNil());
    EXPECT_TRUE(window->outputFolder.isNil());
    EXPECT_TRUE(window->steptext()->text().isEmpty());
    EXPECT_TRUE(window->steptext1()->text().isEmpty());
    EXPECT_EQ(window->TextField1()->text(), QStringLiteral("OutputFile"));
    EXPECT_FALSE(window->PushButton3()->isEnabled());
    EXPECT_EQ(box.messages, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, ReloadOfferTest,
    ::testing::Values(StoredSession{"nothing", false, false, std::nullopt, false},
                      StoredSession{"complete", true, true, QStringLiteral("Report"), true},
                      StoredSession{"emptyName", true, true, QString(), false},
                      StoredSession{"noName", true, true, std::nullopt, false},
                      StoredSession{"noInput", false, true, QStringLiteral("Report"), false},
                      StoredSession{"noOutput", true, false, QStringLiteral("Report"), false}),
    testing_support::LabelParamName());

TEST_F(MainWindowTest, VanishedInputFolderIsReportedOnceAndTheRestIsNotRead)
{
    // A folder that no longer exists reads back from the file as nil. The output folder and
    // the name are read only after an input folder was found.
    XMLPreferences::prefs->SetValue(QStringLiteral("sourceFolder"), Variant());
    XMLPreferences::prefs->SetValue(QStringLiteral("outputFolder"), Variant());
    XMLPreferences::SetPrefString("targetFilename", "Report");

    window->show();
    EXPECT_FALSE(window->BevelButton1()->isEnabled());
    EXPECT_EQ(box.messages,
              QStringList{QStringLiteral("Error!\n\nThe Preference Value is not a FolderItem!")});
}

// Steps 1 and 2 work alike on their own button, dialog, status line and setting.
struct FolderStep
{
    const char* label;
    QPushButton* (Window1::*button)() const;
    QLabel* (Window1::*status)() const;
    FolderItem Window1::*state;
    const char* key;
    const char* title;
    const char* prompt;
    const char* chosenPrefix;
    const char* cancelled;
};

const FolderStep kInputStep = {"input",
                               &Window1::PushButton1,
                               &Window1::steptext,
                               &Window1::sourceFolder,
                               "sourceFolder",
                               "Select Input Folder",
                               "Select a folder containing files to combine.",
                               "The input folder is *",
                               "Please select an input folder!"};
const FolderStep kOutputStep = {"output",
                                &Window1::PushButton2,
                                &Window1::steptext1,
                                &Window1::outputFolder,
                                "outputFolder",
                                "Select Output Folder",
                                "Select a folder where your output file will appear.",
                                "The output folder is *",
                                "Please select a folder for output!"};

class FolderStepTest : public MainWindowTest, public ::testing::WithParamInterface<FolderStep>
{
protected:
    const FolderStep& step() const { return GetParam(); }
    const FolderStep& otherStep() const
    {
        return std::string(GetParam().key) == kInputStep.key ? kOutputStep : kInputStep;
    }
    void press(const FolderStep& which) const
    {
        QTest::mouseClick((window->*which.button)(), Qt::LeftButton);
    }
};

TEST_P(FolderStepTest, ChoosingCancellingAndChoosingAgain)
{
    ASSERT_TRUE(showActive());
    const fs::path chosen = makeFolder("Quarter 1");
    const fs::path other = makeFolder("other");
    QLabel* status = (window->*step().status)();

    // The other step's folder first, so that this one alone decides about "Combine Files".
    chooser.answers = {FolderItem(other)};
    press(otherStep());
    EXPECT_FALSE(window->PushButton3()->isEnabled());

    chooser.answers = {FolderItem(chosen)};
    press(step());
    EXPECT_EQ(status->text(),
              QString::fromUtf8(step().chosenPrefix) + QStringLiteral("Quarter 1*."));
    EXPECT_EQ((window->*step().state).path(), chosen);
    EXPECT_TRUE(window->PushButton3()->isEnabled());
    EXPECT_EQ(describeEntry(XMLPreferences::prefs, step().key), folderText(chosen));
    EXPECT_FALSE(fs::exists(settingsFile())) << "folders reach the file at the next write";

    press(step()); // cancelled
    EXPECT_EQ(status->text(), QString::fromUtf8(step().cancelled));
    EXPECT_TRUE((window->*step().state).isNil());
    EXPECT_FALSE(window->PushButton3()->isEnabled());
    EXPECT_EQ(describeEntry(XMLPreferences::prefs, step().key), folderText(chosen));

    press(step()); // cancelled again, but the dialog opens where the stored folder is
    ASSERT_EQ(chooser.shown.size(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ShownDialog& dialog = chooser.shown[i];
        EXPECT_EQ(dialog.title, QString::fromUtf8(step().title));
        EXPECT_EQ(dialog.prompt, QString::fromUtf8(step().prompt));
        EXPECT_EQ(dialog.caption, QStringLiteral("Select"));
    }
    EXPECT_EQ(chooser.shown[1].initialDirectory, "") << "nothing stored yet";
    EXPECT_EQ(chooser.shown[2].initialDirectory, chosen.string());
    EXPECT_EQ(chooser.shown[3].initialDirectory, chosen.string());
    EXPECT_EQ(box.messages, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Steps, FolderStepTest, ::testing::Values(kInputStep, kOutputStep),
                         testing_support::LabelParamName());

TEST_F(MainWindowTest, ReloadRestoresTheLastSessionOnce)
{
    const fs::path input = makeFolder("Invoices");
    const fs::path output = makeFolder("Combined");
    XMLPreferences::SetPrefFolderItem("sourceFolder", FolderItem(input));
    XMLPreferences::SetPrefFolderItem("outputFolder", FolderItem(output));
    XMLPreferences::SetPrefString("targetFilename", "March");
    ASSERT_TRUE(showActive());
    ASSERT_TRUE(window->BevelButton1()->isEnabled());

    QTest::mouseClick(window->BevelButton1(), Qt::LeftButton);
    EXPECT_EQ(window->TextField1()->text(), QStringLiteral("March"));
    EXPECT_EQ(window->targetFilename, QStringLiteral("March"));
    EXPECT_EQ(window->steptext11()->text(), QStringLiteral("Output file is *March*. "));
    EXPECT_EQ(window->steptext()->text(), QStringLiteral("The input folder is *Invoices*."));
    EXPECT_EQ(window->steptext1()->text(), QStringLiteral("The output folder is *Combined*."));
    EXPECT_EQ(window->sourceFolder.path(), input);
    EXPECT_EQ(window->outputFolder.path(), output);
    EXPECT_TRUE(window->PushButton3()->isEnabled());
    EXPECT_FALSE(window->BevelButton1()->isVisible());

    // It stays gone whatever happens next.
    chooser.answers = {FolderItem(input)};
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    window->PushButton3_Action();
    EXPECT_FALSE(window->BevelButton1()->isVisible());
    EXPECT_EQ(box.messages, QStringList());
}

// Leaving the name field takes the name, shows it and writes the settings at once.
struct LeavingTheName
{
    const char* label;
    const char* typed;
    bool byTab; // else by clicking a check box
    const char* line;
};

class NameFieldTest : public MainWindowTest, public ::testing::WithParamInterface<LeavingTheName>
{
};

TEST_P(NameFieldTest, LeavingTheFieldTakesAndStoresTheName)
{
    const LeavingTheName& leaving = GetParam();
    ASSERT_TRUE(showActive());
    QLineEdit* name = window->TextField1();
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QString::fromUtf8(leaving.typed));
    EXPECT_TRUE(window->steptext11()->text().isEmpty()) << "nothing happens while typing";
    ASSERT_FALSE(fs::exists(settingsFile()));

    if (leaving.byTab)
        QTest::keyClick(name, Qt::Key_Tab);
    else
        QTest::mouseClick(window->add_filename(), Qt::LeftButton);
    ASSERT_NE(QApplication::focusWidget(), name);

    EXPECT_EQ(window->targetFilename, QString::fromUtf8(leaving.typed));
    EXPECT_EQ(window->steptext11()->text(), QString::fromUtf8(leaving.line));
    EXPECT_EQ(describeEntry(storedSettings(), "targetFilename"),
              std::string("string ") + leaving.typed);
    EXPECT_EQ(box.messages, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameFieldTest,
    ::testing::Values(LeavingTheName{"tab", "Quarterly", true, "Output file is *Quarterly*. "},
                      LeavingTheName{"click", "my list", false, "Output file is *my list*. "},
                      LeavingTheName{"empty", "", true, "Output file is **. "}),
    testing_support::LabelParamName());

// "Combine Files" with a folder missing (only reachable through the handler, as the button is
// disabled then): the name is still taken, shown and stored, and nothing else happens.
struct MissingFolders
{
    const char* label;
    bool input;
    bool output;
};

class MissingFolderTest : public MainWindowTest,
                          public ::testing::WithParamInterface<MissingFolders>
{
};

TEST_P(MissingFolderTest, CombineAsksForBothFolders)
{
    const fs::path input = makeFolder("in");
    const fs::path output = makeFolder("out");
    writeFile(input / "a.txt", "one\n");
    window->show();
    chooser.answers = {GetParam().input ? FolderItem(input) : FolderItem(),
                       GetParam().output ? FolderItem(output) : FolderItem()};
    window->PushButton1_Action();
    window->PushButton2_Action();
    ASSERT_FALSE(window->PushButton3()->isEnabled());
    window->TextField1()->setText(QStringLiteral("Draft"));

    window->PushButton3_Action();
    EXPECT_EQ(box.messages, QStringList{kFoldersMissing});
    EXPECT_EQ(window->targetFilename, QStringLiteral("Draft"));
    EXPECT_EQ(window->steptext11()->text(), QStringLiteral("Output file is *Draft*. "));
    EXPECT_EQ(describeEntry(storedSettings(), "targetFilename"), "string Draft");
    EXPECT_TRUE(window->steptext111()->text().isEmpty());
    EXPECT_TRUE(window->mode_status()->text().isEmpty());
    EXPECT_TRUE(fs::is_empty(output));
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingFolderTest,
                         ::testing::Values(MissingFolders{"neither", false, false},
                                           MissingFolders{"onlyInput", true, false},
                                           MissingFolders{"onlyOutput", false, true}),
                         testing_support::LabelParamName());

// "Combine Files" runs the job with the window's name, extension and options and reports it.
struct CombineCase
{
    const char* label;
    std::vector<std::pair<std::string, std::string>> inputFiles; // path inside the folder, bytes
    const char* name;
    int extension; // row of PopupMenu1
    bool skipHeader;
    bool addFilename;
    const char* outputFile; // nullptr: no output file is made
    const char* outputBytes;
    const char* doneLine;
    const char* resultLine;
};

const std::vector<std::pair<std::string, std::string>> kTwoTables = {
    {"a.csv", "h\n1\n"}, {"b.csv", "h\n2\n"}, {"picture.png", "\x89PNG"}, {"sub/c.txt", "x\n"}};

class CombineTest : public MainWindowTest, public ::testing::WithParamInterface<CombineCase>
{
};

TEST_P(CombineTest, CombineReportsTheJobInTheWindow)
{
    const CombineCase& job = GetParam();
    const fs::path input = makeFolder("in");
    const fs::path output = makeFolder("out");
    for (const auto& [path, bytes] : job.inputFiles) {
        fs::create_directories((input / path).parent_path());
        writeFile(input / path, bytes);
    }
    ASSERT_TRUE(showActive());
    chooseFolders(input, output);
    window->TextField1()->setText(QString::fromUtf8(job.name));
    window->PopupMenu1()->setCurrentIndex(job.extension);
    window->skip_header()->setChecked(job.skipHeader);
    window->add_filename()->setChecked(job.addFilename);

    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    EXPECT_EQ(box.messages, QStringList());
    EXPECT_EQ(window->steptext11()->text(), QStringLiteral("Output file is *") +
                                                QString::fromUtf8(job.name) +
                                                QStringLiteral("*. "));
    EXPECT_EQ(window->steptext111()->text(), QString::fromUtf8(job.doneLine));
    EXPECT_EQ(window->mode_status()->text(), QString::fromUtf8(job.resultLine));
    EXPECT_EQ(describeEntry(storedSettings(), "targetFilename"), std::string("string ") + job.name);
    if (job.outputFile == nullptr) {
        EXPECT_TRUE(fs::is_empty(output));
    } else {
        EXPECT_EQ(readFile(output / job.outputFile), job.outputBytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(output), fs::directory_iterator()), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CombineTest,
    ::testing::Values(
        CombineCase{"plain", kTwoTables, "Joined", 0, false, false, "Joined.txt", "h\n1\nh\n2\n",
                    "We're done. Joined created.", "2 files checked and combined."},
        CombineCase{"skipHeader", kTwoTables, "Joined", 0, true, false, "Joined.txt", "h\n1\n2\n",
                    "We're done. Joined created.", "2 files checked and combined."},
        CombineCase{"filenamesCsv", kTwoTables, "Joined", 1, false, true, "Joined.csv",
                    "a.csv,h\na.csv,1\nb.csv,h\nb.csv,2\n", "We're done. Joined created.",
                    "2 files checked and combined."},
        CombineCase{"bothTxt", kTwoTables, "Joined", 0, true, true, "Joined.txt",
                    "a.csv\th\na.csv\t1\nb.csv\t2\n", "We're done. Joined created.",
                    "2 files checked and combined."},
        CombineCase{"emptyName", kTwoTables, "", 1, false, false, ".csv", "h\n1\nh\n2\n",
                    "We're done.  created.", "2 files checked and combined."},
        CombineCase{"oneFile",
                    {{"only.txt", "solo\n"}},
                    "One",
                    0,
                    false,
                    false,
                    "One.txt",
                    "solo\n",
                    "We're done. One created.",
                    "1 files checked and combined."},
        CombineCase{"noPlainText",
                    {{"picture.png", "\x89PNG"}, {"sub/c.txt", "x\n"}},
                    "Nothing",
                    0,
                    false,
                    false,
                    nullptr,
                    "",
                    "We're done. Nothing created.",
                    "0 files checked and combined."}),
    testing_support::LabelParamName());

TEST_F(MainWindowTest, FailedJobLeavesTheResultLinesAsTheyWere)
{
    const fs::path input = makeFolder("in");
    const fs::path output = makeFolder("out");
    writeFile(input / "a.txt", "one\n");
    window->show();
    chooseFolders(input, output);
    window->TextField1()->setText(QStringLiteral("First"));
    window->PushButton3_Action();
    ASSERT_EQ(window->steptext111()->text(), QStringLiteral("We're done. First created."));
    ASSERT_EQ(window->mode_status()->text(), QStringLiteral("1 files checked and combined."));
    ASSERT_TRUE(box.messages.isEmpty());

    fs::remove_all(output); // the output folder goes away after it was chosen
    window->TextField1()->setText(QStringLiteral("Second"));
    window->PushButton3_Action();
    ASSERT_EQ(box.messages.size(), 1);
    EXPECT_NE(box.messages.front(), kFoldersMissing);
    EXPECT_EQ(window->steptext11()->text(), QStringLiteral("Output file is *Second*. "));
    EXPECT_EQ(describeEntry(storedSettings(), "targetFilename"), "string Second");
    EXPECT_EQ(window->steptext111()->text(), QStringLiteral("We're done. First created."));
    EXPECT_EQ(window->mode_status()->text(), QStringLiteral("1 files checked and combined."));
    EXPECT_FALSE(fs::exists(output));
}

// A press on "Combine Files" as the user would make it, delivered whenever the event loop
// next runs.
void postClick(QWidget* button)
{
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QCoreApplication::postEvent(button,
                                new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button,
                                new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

TEST_F(MainWindowTest, PressDuringTheJobStartsNoSecondJob)
{
    const fs::path input = makeFolder("in");
    const fs::path output = makeFolder("out");
    writeFile(input / "a.txt", "one\n");
    writeFile(input / "b.txt", "two\n");
    writeFile(input / "c.txt", "three\n");
    ASSERT_TRUE(showActive());
    chooseFolders(input, output);
    window->TextField1()->setText(QStringLiteral("Once"));

    // The job lets the event loop run after each entry: the press arrives while it works.
    postClick(window->PushButton3());
    window->PushButton3_Action();
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(output / "Once.txt"), "one\ntwo\nthree\n");
    EXPECT_EQ(window->mode_status()->text(), QStringLiteral("3 files checked and combined."));

    // The same press once the job has finished does run it again, appending.
    postClick(window->PushButton3());
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(output / "Once.txt"), "one\ntwo\nthree\none\ntwo\nthree\n");
    EXPECT_EQ(box.messages, QStringList());
}

// --- While a job runs

// The controls and menu items that could change a running job.
std::vector<std::pair<QString, bool>> jobControlStates(Window1* window)
{
    std::vector<std::pair<QString, bool>> states;
    for (QWidget* control : std::initializer_list<QWidget*>{
             window->PushButton1(), window->PushButton2(), window->TextField1(),
             window->PopupMenu1(), window->PushButton3(), window->skip_header(),
             window->add_filename(), window->BevelButton1(), window->BevelButton2()})
        states.emplace_back(control->objectName(), control->isEnabled());
    for (QAction* item :
         {window->About(), window->EditUndo(), window->EditCut(), window->EditCopy(),
          window->EditPaste(), window->EditClear(), window->EditSelectAll(),
          window->OptionsCheckHeaders(), window->OptionsEnsureNewline(),
          window->OptionsStripMarks(), window->OptionsReplaceOutput(), window->OptionsColumnName(),
          window->OptionsPreview()})
        states.emplace_back(item->objectName(), item->isEnabled());
    return states;
}

QProgressDialog* progressWindow(Window1* window)
{
    return window->findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
}

class RunningJobTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        input = makeFolder("in");
        output = makeFolder("out");
        writeFile(input / "a.txt", "a\n");
        writeFile(input / "b.txt", "b\n");
        ASSERT_TRUE(showActive());
        chooseFolders(input, output);
        window->TextField1()->setText(QStringLiteral("Joined"));
    }

    // Runs test while the job runs: after the given time, from the job's own event
    // processing.
    void during(int milliseconds, std::function<void()> test)
    {
        QTimer::singleShot(milliseconds, window, std::move(test));
    }

    // Runs test from the job's own event processing as soon as its progress window shows
    // (which it does half a second after the first file starts, however long the shell took
    // to start). Should it not show within ten seconds, test runs all the same, to find it so.
    void onceProgressShows(std::function<void(QProgressDialog*)> test)
    {
        auto* poll = new QTimer(window);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        QObject::connect(poll, &QTimer::timeout, window, [this, poll, deadline, test] {
            QProgressDialog* dialog = progressWindow(window);
            if (!(dialog && dialog->isVisible()) && std::chrono::steady_clock::now() < deadline)
                return;
            poll->stop();
            test(dialog);
        });
        poll->start(20);
    }

    fs::path input, output;
};

// Nothing the user does while the job runs reaches it: the controls and menu items that could
// change it take no input, and the job works on copies of what it was given. Afterwards each
// is as it was: Reload Last Session stays disabled on a first launch, and enabled where a
// session was stored.
TEST_F(RunningJobTest, WindowHoldsStillAndTheJobKeepsItsFolders)
{
    const fs::path other = makeFolder("other");
    writeFile(other / "x.txt", "x\n");
    const SlowTools slow("0.3");
    for (const bool reloadOffered : {false, true}) {
        SCOPED_TRACE(reloadOffered ? "a session stored" : "first launch");
        if (reloadOffered)
            window->BevelButton1()->setEnabled(true);
        else
            ASSERT_FALSE(window->BevelButton1()->isEnabled()) << "a first launch offers no reload";
        fs::remove(output / "Joined.txt");
        chooseFolders(input, output);
        const auto before = jobControlStates(window);
        std::vector<std::pair<QString, bool>> meanwhile;
        during(150, [&] {
            meanwhile = jobControlStates(window);
            QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
            QTest::mouseClick(window->BevelButton1(), Qt::LeftButton);
            QTest::mouseClick(window->skip_header(), Qt::LeftButton);
            QTest::mouseClick(window->add_filename(), Qt::LeftButton);
            // Even a change that bypasses the controls leaves the job alone.
            chooser.answers = {FolderItem(other)};
            window->PushButton1_Action();
            window->skip_header()->setChecked(true);
        });
        window->PushButton3_Action();

        ASSERT_FALSE(meanwhile.empty()) << "the job ended before the check";
        for (const auto& [name, enabled] : meanwhile)
            EXPECT_FALSE(enabled) << name.toStdString() << " took input during the job";
        EXPECT_EQ(readFile(output / "Joined.txt"), "a\nb\n");
        EXPECT_EQ(window->mode_status()->text(), QStringLiteral("2 files checked and combined."));
        EXPECT_EQ(window->sourceFolder.path(), other); // what the bypass did, for the next job
        // Afterwards each control is as it was (Combine Files follows the folders).
        window->skip_header()->setChecked(false);
        EXPECT_EQ(jobControlStates(window), before);
    }
    EXPECT_EQ(box.messages, QStringList());
}

// During a job the Edit items stay disabled and dropped folders are refused; afterwards the
// items follow the focused field again and drops are taken.
TEST_F(RunningJobTest, EditItemsAndDropsWaitForTheJob)
{
    QLineEdit* name = window->TextField1();
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("x"));
    ASSERT_EQ(enabledEditItems(window), "-TCPDA");
    const fs::path other = makeFolder("other");
    const auto data = draggedItems({other});
    const SlowTools slow("0.3");
    std::string itemsMeanwhile;
    DragOutcome dropMeanwhile{true, true, true, Qt::CopyAction};
    during(150, [&] {
        QApplication::clipboard()->setText(QStringLiteral("y"));
        itemsMeanwhile = enabledEditItems(window);
        dropMeanwhile =
            dragTo(window, window->PushButton1()->geometry().center(), *data, Qt::CopyAction, true);
    });
    window->PushButton3_Action();

    EXPECT_EQ(itemsMeanwhile, "------");
    EXPECT_FALSE(dropMeanwhile.entered);
    EXPECT_FALSE(dropMeanwhile.dropped);
    EXPECT_EQ(window->sourceFolder.path(), input);
    EXPECT_EQ(readFile(output / "Joined.txt"), "a\nb\n");

    ASSERT_TRUE(showActive()); // the progress window had it
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
    EXPECT_EQ(enabledEditItems(window), "-TCPDA");
    EXPECT_TRUE(dragTo(window, window->PushButton1()->geometry().center(), *data).dropped);
    EXPECT_EQ(window->sourceFolder.path(), other);
}

// A job that lasts shows a progress window in front of the main window (which holds still
// meanwhile, but whose close box and Quit still reach it), that says which file it is at; its
// Cancel button, Escape and its close box stop the job, and the output is exactly as it was
// before.
TEST_F(RunningJobTest, ProgressWindowCancelsAndTheOutputIsAsItWas)
{
    struct Way
    {
        const char* label;
        std::function<void(QProgressDialog*)> cancel;
        bool outputExisted;
    };
    const Way ways[] = {
        {"Cancel button",
         [](QProgressDialog* dialog) {
             QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
         },
         false},
        // Pressed while the progress window has the keyboard, as it has once it is up.
        {"Escape",
         [](QProgressDialog* dialog) {
             dialog->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
             QTest::keyClick(dialog, Qt::Key_Escape);
         },
         true},
        {"close box", [](QProgressDialog* dialog) { dialog->close(); }, true},
    };
    const SlowTools slow("30");
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        fs::remove(output / "Joined.txt");
        if (way.outputExisted)
            writeFile(output / "Joined.txt", "kept\n");
        QString shown;
        bool visible = false, inFront = false, barTold = false;
        onceProgressShows([&](QProgressDialog* dialog) {
            ASSERT_NE(dialog, nullptr);
            visible = dialog->isVisible();
            inFront = dialog->parentWidget() == window && dialog->isWindow() &&
                      dialog->windowModality() == Qt::NonModal;
            shown = dialog->labelText();
            const Accessible bar = accessibleOf(dialog->findChild<QProgressBar*>());
            barTold = bar.role == QAccessible::ProgressBar &&
                      bar.name == QStringLiteral("Files combined");
            way.cancel(dialog);
        });
        window->PushButton3_Action();
        EXPECT_TRUE(visible);
        EXPECT_TRUE(inFront);
        EXPECT_TRUE(barTold) << "the progress bar is a named progress bar";
        EXPECT_EQ(shown, QStringLiteral("Combining file 1 of 2\na.txt"));
        if (way.outputExisted)
            EXPECT_EQ(readFile(output / "Joined.txt"), "kept\n");
        else
            EXPECT_FALSE(fs::exists(output / "Joined.txt"));
        EXPECT_EQ(window->steptext111()->text(),
                  QStringLiteral("Cancelled. Nothing was added to Joined."));
        EXPECT_EQ(window->mode_status()->text(), QString()); // no count as a result
        EXPECT_EQ(progressWindow(window), nullptr);
        EXPECT_TRUE(childProcesses().empty());
        EXPECT_TRUE(window->PushButton3()->isEnabled());
    }
    EXPECT_EQ(box.messages, QStringList());
}

// After a job, short or long enough to show its progress window, the keyboard is back on
// Combine Files, whose description tells the result: a screen reader announces both when the
// focus arrives. (That the events reach the desktop's accessibility bus is checked on a real
// one: tests/ui/accessibility_tree.py.)
TEST_F(RunningJobTest, FocusReturnsToCombineFilesWithTheResult)
{
    for (const char* tools : {"0", "0.6"}) {
        SCOPED_TRACE(std::string("tools late by ") + tools);
        const SlowTools slow(tools);
        window->PushButton1()->setFocus(Qt::TabFocusReason);
        // Whether the progress window showed at any moment of the job.
        bool progressShown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            progressShown =
                progressShown || (progressWindow(window) && progressWindow(window)->isVisible());
        });
        watch.start(20);
        window->PushButton3_Action();
        watch.stop();
        EXPECT_EQ(progressShown, std::string(tools) != "0");
        ASSERT_TRUE(showActive());
        EXPECT_EQ(QApplication::focusWidget(), window->PushButton3());
        EXPECT_EQ(window->PushButton3()->accessibleDescription(),
                  QStringLiteral("We're done. Joined created. 2 files checked and combined."));
    }
    EXPECT_EQ(box.messages, QStringList());
}

// Calls onHide when the window it watches is hidden.
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget* watched, std::function<void()> onHide)
        : m_watched(watched), m_onHide(std::move(onHide))
    {
        watched->installEventFilter(this);
    }
    ~HideWatcher() override { m_watched->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched && event->type() == QEvent::Hide)
            m_onHide();
        return false;
    }

private:
    QWidget* m_watched;
    std::function<void()> m_onHide;
};

// Quit, the close box or a termination signal during a job: the job is cancelled, the
// settings are written, and the program ends with status 0, leaving no process behind.
TEST_F(RunningJobTest, EndingTheProgramEndsTheJob)
{
    struct Ending
    {
        const char* label;
        std::function<void(Window1*)> end;
    };
    // Each arrives as the desktop delivers it, while the progress window is up and has the
    // keyboard: the window manager's close through the platform, Ctrl+Q as a key press.
    const Ending endings[] = {
        {"Quit", [](Window1* w) { w->FileQuit()->trigger(); }},
        {"Ctrl+Q",
         [](Window1* w) {
             QTest::keyClick(progressWindow(w)->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
         }},
        {"close box",
         [](Window1* w) {
             QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                 w->windowHandle());
         }},
        {"SIGTERM", [](Window1*) { kill(getpid(), SIGTERM); }},
    };
    catchTerminationSignals();
    const SlowTools slow("30");
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.label);
        fs::remove(settingsFile());
        writeFile(output / "Joined.txt", "kept\n");
        ASSERT_TRUE(showActive());
        QTimer::singleShot(0, window, [this] { window->PushButton3()->click(); });
        onceProgressShows([&](QProgressDialog* progress) {
            EXPECT_TRUE(window->combining());
            ASSERT_NE(progress, nullptr);
            EXPECT_TRUE(progress->isVisible());
            progress->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(progress));
            ending.end(window);
        });
        // The window may go only once the job has ended and put the output back.
        std::optional<bool> combiningWhenHidden;
        std::string outputWhenHidden;
        HideWatcher watcher(window, [&] {
            combiningWhenHidden = window->combining();
            outputWhenHidden = readFile(output / "Joined.txt");
        });
        const int exitCode = QApplication::exec();
        forgetTerminationSignal();
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(combiningWhenHidden, std::optional<bool>(false));
        EXPECT_EQ(outputWhenHidden, "kept\n");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(readFile(output / "Joined.txt"), "kept\n");
        EXPECT_EQ(describeEntry(storedSettings(), "targetFilename"), "string Joined");
        EXPECT_TRUE(childProcesses().empty());
    }
    EXPECT_EQ(box.messages, QStringList());
}

} // namespace
