/*
 * Builds the dialog that names the file column: a check box, the name field with its label and
 * help text, and OK and Cancel. The controls are placed at design coordinates and then scaled
 * together for the desktop font. NameColumn_Action keeps the field, its label and OK in step with
 * the check box and the field's text. The caller reads chosenName once the dialog is accepted.
 */
#include "ui/file_column_dialog.h"

#include "ui/controls.h"

namespace {

// The dialog's size as laid out, at the design font.
constexpr QSize kSize(380, 190);

// Every button of this dialog is 24 px high at the design font.
QPushButton* addButton(QWidget* parent, const char* name, int left, int top, int width,
                       const QString& text)
{
    auto* button = addControl<QPushButton>(parent, name, left, top, width, 24);
    button->setText(text);
    return button;
}

} // namespace

FileColumnDialog::FileColumnDialog(const QString& name, QWidget* parent) : QDialog(parent)
{
    Layout();
    CreateControls(name);
}

void FileColumnDialog::Layout()
{
    setObjectName(QStringLiteral("FileColumnDialog"));
    setWindowTitle(tr("File Column Name"));
    setWindowFlags(Qt::Dialog | kTitleBarButtons);
    setAttribute(Qt::WA_DeleteOnClose); // OK, Cancel, Escape and the close box discard it
}

void FileColumnDialog::CreateControls(const QString& name)
{
    auto* named = addControl<QCheckBox>(this, "NameColumn", 14, 12, 352, 21);
    named->setText(tr("&Name the file column in the header row"));
    // The box starts checked only when a name was passed in. Otherwise the field is prefilled with
    // "file", so checking the box gives a usable name at once.
    named->setChecked(!name.isEmpty());
    addLabel(this, "ColumnNameLabel", 34, 44, 104, 22, tr("Column name:"));
    auto* field = addControl<QLineEdit>(this, "ColumnName", 142, 44, 150, 22);
    field->setText(name.isEmpty() ? tr("file") : name);
    field->setAccessibleName(tr("Column name"));
    ColumnNameLabel()->setBuddy(field);
    addLabel(this, "ColumnNameHelp", 14, 78, 352, 64,
             tr("Used with \u201C"
                "Add Input Filename to each row in output file.\u201D: the header "
                "row starts with this name instead of the file's name. Every other row keeps "
                "its file's name."),
             true);
    QPushButton* ok = addButton(this, "OkButton", 202, 154, 80, tr("OK"));
    ok->setDefault(true); // Return
    addButton(this, "CancelButton", 290, 154, 76, tr("Cancel"));
    // On a larger desktop font the dialog grows with it.
    const LayoutScale scale = LayoutScale::forWindow(font(), kSize);
    // The dialog's own size is set here because scaleLayout moves only the controls and leaves the
    // window's size to its caller.
    setFixedSize(scale.content(kSize));
    scaleLayout(this, scale);

    // Tab runs check box, field, OK, Cancel. The labels never take the focus.
    setTabOrder(NameColumn(), ColumnName());
    setTabOrder(ColumnName(), OkButton());
    setTabOrder(OkButton(), CancelButton());
    connect(NameColumn(), &QCheckBox::toggled, this, &FileColumnDialog::NameColumn_Action);
    connect(ColumnName(), &QLineEdit::textChanged, this, &FileColumnDialog::NameColumn_Action);
    connect(OkButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    // Run once so the first state matches the inputs. For example, with an empty name passed in,
    // the box is off, the field and label are disabled and OK is enabled.
    NameColumn_Action();
}

void FileColumnDialog::NameColumn_Action()
{
    const bool named = NameColumn()->isChecked();
    ColumnName()->setEnabled(named);
    ColumnNameLabel()->setEnabled(named);
    // If the box is checked and the field is empty, OK is disabled. If the box is unchecked, OK is
    // enabled whatever the field holds.
    OkButton()->setEnabled(!named || !ColumnName()->text().isEmpty());
}

QString FileColumnDialog::chosenName() const
{
    // If the box is off while the field still shows "file", the result is empty, and the header
    // row keeps the file's name.
    return NameColumn()->isChecked() ? ColumnName()->text() : QString();
}
