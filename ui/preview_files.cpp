/*
 * A dialog for one parent that lists, by name only, the files a job would combine, with a count
 * line above them. instance returns the existing dialog for the same parent or builds a new one.
 * The constructor places fixed controls, then scales them and the fixed window size to the desktop
 * font. Each showFiles call refills both the count and the list.
 */
#include "ui/preview_files.h"

#include "ui/controls.h"

#include <QPointer>

namespace {

// The window's size as laid out, at the design font.
constexpr QSize kSize(360, 320);

// Picks one of three phrasings: 0 gives the no-files line, 1 gives the singular line, and 3 gives
// "3 files will be combined, in this order:".
QString countText(qsizetype count)
{
    if (count == 0)
        return PreviewFiles::tr("No files would be combined.");
    if (count == 1)
        return PreviewFiles::tr("1 file will be combined:");
    return PreviewFiles::tr("%1 files will be combined, in this order:").arg(count);
}

} // namespace

PreviewFiles* PreviewFiles::instance(QWidget* parent)
{
    static QPointer<PreviewFiles> window;
    // The QPointer empties once the dialog is deleted on close, and a different parent also gets a
    // new dialog.
    if (!window || window->parentWidget() != parent)
        window = new PreviewFiles(parent);
    return window;
}

PreviewFiles::PreviewFiles(QWidget* parent) : QDialog(parent)
{
    Layout();
    CreateControls();
}

void PreviewFiles::Layout()
{
    setObjectName(QStringLiteral("PreviewFiles"));
    setWindowTitle(tr("Preview Files"));
    setWindowFlags(Qt::Dialog | kTitleBarButtons);
    setAttribute(Qt::WA_DeleteOnClose); // Close, Escape and the close box discard it
}

void PreviewFiles::CreateControls()
{
    addLabel(this, "FileCount", 14, 12, 332, 20);
    auto* list = addControl<QListWidget>(this, "FileList", 14, 38, 332, 236);
    list->setAccessibleName(tr("Files to combine"));
    list->setTextElideMode(Qt::ElideMiddle);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    auto* close = addControl<QPushButton>(this, "CloseButton", 266, 286, 80, 24);
    close->setText(tr("Close"));
    close->setDefault(true);
    // On a larger desktop font the window grows with it.
    const LayoutScale scale = LayoutScale::forWindow(font(), kSize);
    setFixedSize(scale.content(kSize));
    scaleLayout(this, scale);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void PreviewFiles::showFiles(const QStringList& names)
{
    showStatus(FileCount(), countText(names.size()));
    FileList()->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(onOneLine(name), FileList());
        // The tooltip keeps the full name on one line.
        item->setToolTip(Qt::convertFromPlainText(name, Qt::WhiteSpaceNoWrap));
    }
}
