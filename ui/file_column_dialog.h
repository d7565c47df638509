#pragma once

#include "ui/controls.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

// The Options menu's "File Column Name…": whether the header row names the file column, and
// the name it gives it ("file" unless another was chosen before). 380 x 190 on the design font,
// larger on a larger desktop font (LayoutScale). OK (Return) accepts and is disabled while the
// name is wanted but empty; Cancel, Escape and the close box change nothing. Closing discards
// the dialog.
class FileColumnDialog : public QDialog
{
    Q_OBJECT

public:
    // name: the column name in use; empty when the header row shows the file's name.
    FileColumnDialog(const QString& name, QWidget* parent);

    QCheckBox* NameColumn() const { return findControl<QCheckBox>(this, "NameColumn"); }
    QLabel* ColumnNameLabel() const { return findControl<QLabel>(this, "ColumnNameLabel"); }
    QLineEdit* ColumnName() const { return findControl<QLineEdit>(this, "ColumnName"); }
    QLabel* ColumnNameHelp() const { return findControl<QLabel>(this, "ColumnNameHelp"); }
    QPushButton* OkButton() const { return findControl<QPushButton>(this, "OkButton"); }
    QPushButton* CancelButton() const { return findControl<QPushButton>(this, "CancelButton"); }

    // The name chosen: the field's text while the check box is on; empty when it is off.
    QString chosenName() const;

private:
    void Layout();
    void CreateControls(const QString& name);
    // The field and OK follow the check box and the field's text.
    void NameColumn_Action();
};
