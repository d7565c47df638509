#include "ui/window1.h"

#include "combine/combine_job.h"
#include "identity/tarnwick.h"
#include "platform/folder_chooser.h"
#include "platform/io_exception.h"
#include "platform/message_box.h"
#include "platform/termination.h"
#include "prefs/xml_preferences.h"
#include "ui/controls.h"
#include "ui/file_column_dialog.h"
#include "ui/help_about.h"
#include "ui/menu_bar1.h"
#include "ui/preference_keys.h"
#include "ui/preview_files.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

// Texts of the window's dialogs, message and status lines; "%1" stands for the name or count
// that a status line shows (showStatus).
QString inputDialogTitle()
{
    return Window1::tr("Select Input Folder");
}
QString inputDialogPrompt()
{
    return Window1::tr("Select a folder containing files to combine.");
}
QString outputDialogTitle()
{
    return Window1::tr("Select Output Folder");
}
QString outputDialogPrompt()
{
    return Window1::tr("Select a folder where your output file will appear.");
}
QString foldersMissing()
{
    return Window1::tr("You must select input and output folders first!");
}
QString inputFolderIs()
{
    return Window1::tr("The input folder is *%1*.");
}
QString selectInputFolder()
{
    return Window1::tr("Please select an input folder!");
}
QString outputFolderIs()
{
    return Window1::tr("The output folder is *%1*.");
}
QString selectOutputFolder()
{
    return Window1::tr("Please select a folder for output!");
}
QString outputFileIs()
{
    return Window1::tr("Output file is *%1*. ");
}
QString done()
{
    return Window1::tr("We're done. %1 created.");
}
QString combinedCount()
{
    return Window1::tr("%1 files checked and combined.");
}
QString cancelled()
{
    return Window1::tr("Cancelled. Nothing was added to %1.");
}
QString selectInputFolderFirst()
{
    return Window1::tr("Please select an input folder first.");
}
QString inputFolderUnreadable(const QString& reason)
{
    return Window1::tr("The input folder cannot be read: %1.").arg(reason);
}

// The content area as laid out, at the design font.
constexpr QSize kContentSize(402, 542);

const QColor kStatusGreen(0x00, 0x80, 0x40);
const QColor kResultTeal(0x00, 0x80, 0x80);

QPushButton* addPushButton(QWidget* parent, const char* name, int left, int top, int width,
                           int height, const QString& text)
{
    auto* button = addControl<QPushButton>(parent, name, left, top, width, height);
    button->setText(text);
    button->setAutoDefault(false); // Return and Escape press no button
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QCheckBox* addCheckBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const QString& text)
{
    auto* box = addControl<QCheckBox>(parent, name, left, top, width, height);
    box->setText(text);
    box->setChecked(false);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

// The name of a folder for the status lines.
QString nameOf(const FolderItem& folder)
{
    return QString::fromStdString(folder.Name());
}

FolderItem chooseFolder(const QString& title, const QString& prompt, const QString& key)
{
    SelectFolderDialog dialog;
    dialog.ActionButtonCaption = Window1::tr("Select");
    dialog.Title = title;
    dialog.PromptText = prompt;
    const FolderItem stored = XMLPreferences::GetPrefFolderItem(key, FolderItem());
    if (!stored.isNil())
        dialog.InitialDirectory = stored;
    return dialog.ShowModal();
}

// The progress window of a job: it appears when the job has run for half a second, in front
// of the main window, and shows which file the job is at. Its Cancel button, Escape and its
// close box all ask the job to stop (cancelRequested).
//
// It is not modal: the main window already holds still during the job (holdStill), and a modal
// window would keep the window manager's close and Quit's shortcut from the main window, which
// must end the program as a termination signal does.
class JobProgress : public CombineMonitor
{
public:
    JobProgress(QWidget* window, bool& cancelRequested)
        : m_dialog(window), m_cancelRequested(cancelRequested)
    {
        m_dialog.setObjectName(QStringLiteral("JobProgress"));
        m_dialog.setWindowTitle(Window1::tr("Combining Files"));
        m_dialog.setWindowModality(Qt::NonModal);
        m_dialog.setCancelButtonText(Window1::tr("Cancel"));
        auto* bar = new QProgressBar(&m_dialog);
        bar->setAccessibleName(Window1::tr("Files combined"));
        m_dialog.setBar(bar);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        // As wide as the layout asks, and wider on a larger desktop font.
        const double ratio = LayoutScale::fontRatio(m_dialog.font());
        m_dialog.setMinimumWidth(int(std::lround(360 * ratio)));
        m_nameWidth = int(std::lround(340 * ratio));
        QObject::connect(&m_dialog, &QProgressDialog::canceled,
                         [this] { m_cancelRequested = true; });
    }

    void fileStarting(int number, int total, const std::string& name) override
    {
        // One line for the name however it is made, shortened in the middle if it is long.
        QString shown = onOneLine(QString::fromStdString(name));
        shown = m_dialog.fontMetrics().elidedText(shown, Qt::ElideMiddle, m_nameWidth);
        m_dialog.setMaximum(total);
        m_dialog.setLabelText(Window1::tr("Combining file %1 of %2").arg(number).arg(total) +
                              QLatin1Char('\n') + shown);
        m_dialog.setValue(number - 1);
    }
    // Another job writes to the same output: this one waits (and can be cancelled meanwhile).
    bool waitForOutput(const std::string&) override
    {
        m_dialog.setLabelText(Window1::tr("Waiting for another job on this file\u2026"));
        return true;
    }
    bool cancelRequested() override { return m_cancelRequested; }
    void fileLeftOut(const std::string& name) override { leftOut.push_back(name); }
    void jobEnding() override
    {
        m_dialog.setValue(m_dialog.maximum());
        m_dialog.hide();
    }

    // The files the header check left out, named to the user after the job.
    std::vector<std::string> leftOut;

private:
    QProgressDialog m_dialog;
    bool& m_cancelRequested;
    int m_nameWidth = 0; // the room for a file's name, in pixels
};

// The local path a file address names, byte for byte: its percent-encoded path decoded as
// bytes. (QUrl::toLocalFile decodes them as UTF-8, and a name that is not UTF-8 would lose its
// bytes.) A host other than this one is kept in front, "//host/path", as toLocalFile has it.
std::string localPath(const QUrl& address)
{
    QByteArray path = QByteArray::fromPercentEncoding(address.path(QUrl::FullyEncoded).toLatin1());
    const QString host = address.host(QUrl::FullyEncoded);
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        path.prepend("//" + host.toLatin1());
    return path.toStdString();
}

// The folder a drag carries: exactly one item, a local folder that exists (links followed);
// nil for files, several items, other kinds of address or no address at all.
FolderItem draggedFolder(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    const FolderItem folder(localPath(urls.constFirst()));
    return folder.Directory() ? folder : FolderItem();
}

} // namespace

Window1* Window1::instance()
{
    static QPointer<Window1> window;
    if (!window)
        window = new Window1;
    return window;
}

Window1::Window1()
{
    Layout();
    CreateControls();
    growWithFont();
    AddMenuHandlers();
    setAcceptDrops(true); // folders dropped on the window (handleDrag)
}

void Window1::Layout()
{
    setMenuBar(MenuBar1::instance());
    setWindowTitle(QString::fromLatin1(tarnwick::kProductName));
    // A document window that can be minimised and closed, never resized, zoomed or made
    // full screen.
    setWindowFlags(Qt::Window | kTitleBarButtons);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(kContentSize);
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Window1::CreateControls()
{
    QWidget* c = centralWidget();
    addLabel(c, "StaticText1", 14, 5, 329, 31,
             tr("Combine multiple .txt or .csv files into a single file, in four easy steps:"),
             true);
    addLabel(c, "StaticText2", 14, 51, 77, 20, tr("Step 1:"));
    addPushButton(c, "PushButton1", 80, 51, 192, 20, tr("Select Input Folder"));
    addPushButton(c, "PushButton2", 79, 123, 192, 20, tr("Select Output Folder"));
    addLabel(c, "StaticText3", 14, 123, 77, 20, tr("Step 2:"));
    addLabel(c, "StaticText4", 14, 192, 54, 20, tr("Step 3:"));
    auto* name = addControl<QLineEdit>(c, "TextField1", 80, 211, 144, 22);
    name->setText(tr("OutputFile"));
    name->setFocusPolicy(Qt::StrongFocus);
    name->setAccessibleName(tr("Output file name"));
    addLabel(c, "StaticText5", 14, 276, 77, 20, tr("Step 4:"));
    addPushButton(c, "PushButton3", 80, 276, 191, 20, tr("Combine Files"))->setEnabled(false);
    setTextColor(addLabel(c, "steptext", 80, 82, 302, 20), kStatusGreen);
    setTextColor(addLabel(c, "steptext1", 80, 155, 302, 20), kStatusGreen);
    setTextColor(addLabel(c, "steptext11", 79, 241, 303, 20), kStatusGreen);
    setTextColor(addLabel(c, "steptext111", 80, 308, 302, 20), kStatusGreen);
    addLabel(c, "StaticText6", 80, 190, 205, 20, tr("Choose Filename for Output:"));
    setTextColor(addLabel(c, "mode_status", 80, 336, 302, 59, QString(), true), kResultTeal);
    setBold(addLabel(c, "StaticText7", 14, 427, 281, 17, tr("Options"), true));
    addCheckBox(c, "skip_header", 14, 456, 368, 21,
                tr("Skip first line (Header row) in all files except first."));
    auto* separator = addControl<QFrame>(c, "Separator1", 14, 407, 374, 8);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFocusPolicy(Qt::NoFocus);
    auto* extension = addControl<QComboBox>(c, "PopupMenu1", 236, 211, 79, 20);
    // The combine job compares the chosen row with these very texts: they are not translated.
    extension->addItems({QStringLiteral(".txt"), QStringLiteral(".csv")});
    extension->setCurrentIndex(0);
    extension->setFocusPolicy(Qt::StrongFocus);
    extension->setAccessibleName(tr("Output file type"));
    addBevelButton(c, "BevelButton1", 247, 422, 135, 22, tr("Reload Last Session"));
    addCheckBox(c, "add_filename", 14, 481, 368, 26,
                tr("Add Input Filename to each row in output file."));
    addBevelButton(c, "BevelButton2", 362, 8, 26, 24, tr("?"))
        ->setAccessibleName(tr("About Marrowind"));
    addLabel(c, "StaticText51", 14, 333, 77, 20, tr("Result:"));
    addLabel(c, "review_link", 297, 519, 100, 20);

    // Keyboard focus follows the build order among the controls that take it.
    QWidget::setTabOrder(PushButton1(), PushButton2());
    QWidget::setTabOrder(PushButton2(), TextField1());
    QWidget::setTabOrder(TextField1(), PushButton3());
    QWidget::setTabOrder(PushButton3(), skip_header());
    QWidget::setTabOrder(skip_header(), PopupMenu1());
    QWidget::setTabOrder(PopupMenu1(), add_filename());

    connect(PushButton1(), &QPushButton::clicked, this, &Window1::PushButton1_Action);
    connect(PushButton2(), &QPushButton::clicked, this, &Window1::PushButton2_Action);
    TextField1()->installEventFilter(this); // LostFocus
    connect(PushButton3(), &QPushButton::clicked, this, &Window1::PushButton3_Action);
    connect(BevelButton1(), &QToolButton::clicked, this, &Window1::BevelButton1_Action);
    connect(BevelButton2(), &QToolButton::clicked, this, &Window1::BevelButton2_Action);
}

void Window1::growWithFont()
{
    const LayoutScale scale =
        LayoutScale::forWindow(font(), kContentSize, QSize(0, menuBar()->sizeHint().height()));
    centralWidget()->setFixedSize(scale.content(kContentSize));
    scaleLayout(centralWidget(), scale);
}

void Window1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void Window1::closeEvent(QCloseEvent* event)
{
    if (m_combining) {
        // The job stops first and puts the output back; the window closes when it has.
        m_cancelRequested = true;
        m_quitAfterJob = true;
        event->ignore();
        return;
    }
    event->accept();
    Event_Close();
}

bool Window1::eventFilter(QObject* watched, QEvent* event)
{
    // The focus moving to another control, not the window or a menu taking it for a moment.
    if (watched == TextField1() && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            TextField1_LostFocus();
    }
    // A folder or file dragged over the name field is the window's drag; text stays the
    // field's own.
    const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                      event->type() == QEvent::Drop;
    if (watched == TextField1() && drag) {
        auto* dragEvent = static_cast<QDropEvent*>(event);
        if (dragEvent->mimeData() != nullptr && dragEvent->mimeData()->hasUrls()) {
            handleDrag(dragEvent,
                       TextField1()->mapTo(centralWidget(), dragEvent->position().toPoint()));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window1::dragEnterEvent(QDragEnterEvent* event)
{
    handleDrag(event, centralWidget()->mapFrom(this, event->position().toPoint()));
}

void Window1::dragMoveEvent(QDragMoveEvent* event)
{
    handleDrag(event, centralWidget()->mapFrom(this, event->position().toPoint()));
}

void Window1::dropEvent(QDropEvent* event)
{
    handleDrag(event, centralWidget()->mapFrom(this, event->position().toPoint()));
}

void Window1::handleDrag(QDropEvent* event, const QPoint& position)
{
    // The Step 1 row and the rest of the upper half both take the input folder.
    const QRect step2 =
        StaticText3()->geometry().united(PushButton2()->geometry()).united(steptext1()->geometry());
    const QRect upperHalf(0, 0, centralWidget()->width(), centralWidget()->height() / 2);
    const FolderItem folder = m_combining ? FolderItem() : draggedFolder(event->mimeData());
    // The drop only names the folder: it must never be taken as a move, which would have the
    // source remove it. A source that offers neither a copy nor a link is refused.
    const Qt::DropActions offered = event->possibleActions();
    const Qt::DropAction action = offered.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                  : offered.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                     : Qt::IgnoreAction;
    if (folder.isNil() || !upperHalf.contains(position) || action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
    if (event->type() != QEvent::Drop)
        return;
    if (step2.contains(position)) {
        outputFolder = folder;
        checkOutputFolder();
    } else {
        sourceFolder = folder;
        checkSourceFolder();
    }
}

void Window1::Event_Open()
{
    // Each later setting is read only when the earlier ones are there.
    bool complete = false;
    if (!XMLPreferences::GetPrefFolderItem(PreferenceKeys::kSourceFolder, FolderItem()).isNil() &&
        !XMLPreferences::GetPrefFolderItem(PreferenceKeys::kOutputFolder, FolderItem()).isNil())
        complete =
            !XMLPreferences::GetPrefString(PreferenceKeys::kTargetFilename, QString()).isEmpty();
    BevelButton1()->setEnabled(complete);
    for (const auto& [item, key] : optionItems())
        item->setChecked(XMLPreferences::GetPrefBoolean(key, false));
    fileColumnName = XMLPreferences::GetPrefString(PreferenceKeys::kFileColumnName, QString());
}

QList<QPair<QAction*, QString>> Window1::optionItems() const
{
    return {{OptionsCheckHeaders(), PreferenceKeys::kCheckHeaders},
            {OptionsEnsureNewline(), PreferenceKeys::kEnsureNewline},
            {OptionsStripMarks(), PreferenceKeys::kStripByteOrderMarks},
            {OptionsReplaceOutput(), PreferenceKeys::kReplaceOutput}};
}

void Window1::PushButton1_Action()
{
    // Cancelling leaves no input folder chosen, even when one was chosen before.
    sourceFolder =
        chooseFolder(inputDialogTitle(), inputDialogPrompt(), PreferenceKeys::kSourceFolder);
    checkSourceFolder();
}

void Window1::PushButton2_Action()
{
    outputFolder =
        chooseFolder(outputDialogTitle(), outputDialogPrompt(), PreferenceKeys::kOutputFolder);
    checkOutputFolder();
}

void Window1::TextField1_LostFocus()
{
    takeName();
}

void Window1::takeName()
{
    targetFilename = TextField1()->text();
    showStatus(steptext11(), outputFileIs(), targetFilename);
    XMLPreferences::SetPrefString(PreferenceKeys::kTargetFilename, targetFilename);
    tarnwick::save_prefs();
}

void Window1::PushButton3_Action()
{
    // The window holds still during the job; a press that still arrives starts nothing.
    if (m_combining)
        return;
    takeName(); // also when a folder is missing
    if (sourceFolder.isNil() || outputFolder.isNil()) {
        MsgBox(foldersMissing());
        return;
    }
    const QString name = targetFilename;
    m_combining = true;
    m_cancelRequested = false;
    holdStill();
    int combined = 0;
    std::vector<std::string> leftOut;
    {
        JobProgress progress(this, m_cancelRequested);
        // The job takes copies of what it is given, as they are now.
        combined =
            combineFiles(sourceFolder, outputFolder, name.toStdString(),
                         PopupMenu1()->currentText().toStdString(), chosenOptions(), &progress);
        leftOut = std::move(progress.leftOut);
    }
    release();
    m_combining = false;
    if (m_quitAfterJob || terminationSignal() != 0) {
        close();
        return;
    }
    if (combined == kCombineCancelled) {
        showStatus(steptext111(), cancelled(), name);
        showStatus(mode_status(), QString()); // no count: the job added nothing
    } else if (combined != -1) { // -1: the job has told the user; the lines stay as they were
        showStatus(steptext111(), done(), name);
        showStatus(mode_status(), combinedCount(), QString::number(combined));
    }
    // The keyboard goes back to Combine Files, which a screen reader announces with the
    // result: the step 4 line and the result line are its description.
    const QString result =
        QStringList{steptext111()->accessibleDescription(), mode_status()->accessibleDescription()}
            .join(QLatin1Char(' '))
            .trimmed();
    PushButton3()->setAccessibleDescription(result);
    PushButton3()->setFocus(Qt::OtherFocusReason);
    if (combined >= 0 && !leftOut.empty())
        MsgBox(leftOutMessage(leftOut));
}

CombineOptions Window1::chosenOptions() const
{
    CombineOptions options;
    options.skip_header = skip_header()->isChecked();
    options.add_filename = add_filename()->isChecked();
    options.checkHeaders = OptionsCheckHeaders()->isChecked();
    options.ensureNewline = OptionsEnsureNewline()->isChecked();
    options.stripByteOrderMarks = OptionsStripMarks()->isChecked();
    options.replaceOutput = OptionsReplaceOutput()->isChecked();
    options.fileColumnName = fileColumnName.toStdString();
    return options;
}

void Window1::holdStill()
{
    m_heldControls.clear();
    for (QWidget* control : std::initializer_list<QWidget*>{
             PushButton1(), PushButton2(), TextField1(), PopupMenu1(), PushButton3(), skip_header(),
             add_filename(), BevelButton1(), BevelButton2()}) {
        m_heldControls.append({control, control->isEnabled()});
        control->setEnabled(false);
    }
    MenuBar1::instance()->holdItems(true);
}

void Window1::release()
{
    for (const auto& [control, wasEnabled] : std::as_const(m_heldControls)) {
        if (control)
            control->setEnabled(wasEnabled);
    }
    m_heldControls.clear();
    MenuBar1::instance()->holdItems(false);
}

void Window1::BevelButton1_Action()
{
    sourceFolder = XMLPreferences::GetPrefFolderItem(PreferenceKeys::kSourceFolder, FolderItem());
    outputFolder = XMLPreferences::GetPrefFolderItem(PreferenceKeys::kOutputFolder, FolderItem());
    targetFilename = XMLPreferences::GetPrefString(PreferenceKeys::kTargetFilename, QString());
    TextField1()->setText(targetFilename);
    showStatus(steptext11(), outputFileIs(), targetFilename);
    checkSourceFolder();
    checkOutputFolder();
    BevelButton1()->setVisible(false); // for the rest of the window's life
}

void Window1::BevelButton2_Action()
{
    showAbout();
}

bool Window1::_About_Action()
{
    showAbout();
    return true;
}

void Window1::AddMenuHandlers()
{
    connect(About(), &QAction::triggered, this, &Window1::_About_Action);
    connect(OptionsCheckHeaders(), &QAction::triggered, this,
            &Window1::_OptionsCheckHeaders_Action);
    connect(OptionsEnsureNewline(), &QAction::triggered, this,
            &Window1::_OptionsEnsureNewline_Action);
    connect(OptionsStripMarks(), &QAction::triggered, this, &Window1::_OptionsStripMarks_Action);
    connect(OptionsReplaceOutput(), &QAction::triggered, this,
            &Window1::_OptionsReplaceOutput_Action);
    connect(OptionsColumnName(), &QAction::triggered, this, &Window1::_OptionsColumnName_Action);
    connect(OptionsPreview(), &QAction::triggered, this, &Window1::_OptionsPreview_Action);
}

void Window1::_OptionsCheckHeaders_Action()
{
    XMLPreferences::SetPrefBoolean(PreferenceKeys::kCheckHeaders,
                                   OptionsCheckHeaders()->isChecked());
}

void Window1::_OptionsEnsureNewline_Action()
{
    XMLPreferences::SetPrefBoolean(PreferenceKeys::kEnsureNewline,
                                   OptionsEnsureNewline()->isChecked());
}

void Window1::_OptionsStripMarks_Action()
{
    XMLPreferences::SetPrefBoolean(PreferenceKeys::kStripByteOrderMarks,
                                   OptionsStripMarks()->isChecked());
}

void Window1::_OptionsReplaceOutput_Action()
{
    XMLPreferences::SetPrefBoolean(PreferenceKeys::kReplaceOutput,
                                   OptionsReplaceOutput()->isChecked());
}

void Window1::_OptionsColumnName_Action()
{
    if (m_columnDialog) {
        m_columnDialog->raise();
        m_columnDialog->activateWindow();
        return;
    }
    auto* dialog = new FileColumnDialog(fileColumnName, this);
    m_columnDialog = dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        fileColumnName = dialog->chosenName();
        XMLPreferences::SetPrefString(PreferenceKeys::kFileColumnName, fileColumnName);
    });
    dialog->open(); // modal to this window; returns at once
}

void Window1::_OptionsPreview_Action()
{
    if (sourceFolder.isNil()) {
        MsgBox(selectInputFolderFirst());
        return;
    }
    std::vector<FolderItem> files;
    try {
        files = filesToCombine(sourceFolder, outputFolder, TextField1()->text().toStdString(),
                               PopupMenu1()->currentText().toStdString());
    } catch (const IOException& failure) {
        MsgBox(inputFolderUnreadable(QString::fromStdString(failure.what())));
        return;
    }
    QStringList names;
    for (const FolderItem& file : files)
        names << QString::fromStdString(file.DisplayName());
    PreviewFiles* preview = PreviewFiles::instance(this);
    preview->showFiles(names);
    preview->show();
    preview->raise();
    preview->activateWindow();
}

void Window1::showAbout()
{
    HelpAbout* about = HelpAbout::instance();
    about->show();
    about->raise(); // a request while it is shown brings it to the front
    about->activateWindow();
}

void Window1::Event_Close()
{
    tarnwick::save_prefs();
    QCoreApplication::exit(0);
}

void Window1::checkSourceFolder()
{
    showFolder(sourceFolder, steptext(), PreferenceKeys::kSourceFolder, inputFolderIs(),
               selectInputFolder());
}

void Window1::checkOutputFolder()
{
    showFolder(outputFolder, steptext1(), PreferenceKeys::kOutputFolder, outputFolderIs(),
               selectOutputFolder());
}

void Window1::showFolder(const FolderItem& folder, QLabel* line, const QString& key,
                         const QString& chosen, const QString& missing)
{
    if (!folder.isNil()) {
        showStatus(line, chosen, nameOf(folder));
        XMLPreferences::SetPrefFolderItem(key, folder);
    } else {
        showStatus(line, missing);
    }
    enableCombineButton();
}

void Window1::enableCombineButton()
{
    PushButton3()->setEnabled(!outputFolder.isNil() && !sourceFolder.isNil());
}
