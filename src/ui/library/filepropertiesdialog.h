#pragma once

#include "ui/library/propertydialog.h"

class QLineEdit;
class QTreeWidgetItem;

// Properties of an audio file of the file list; its performer can be edited.
class frmPropFile : public PropertyDialog {
    Q_OBJECT
public:
    // item: the file list's row; its path (sub-item 5) names the file and
    // its performer (sub-item 3) follows an accepted edit.
    frmPropFile(QTreeWidgetItem *item, QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtInterpret = nullptr;
    QLabel *Label7 = nullptr;

    void OKButton_Click();

private:
    void Form_Load();

    QTreeWidgetItem *m_item;
};

// The file list's properties command for an audio file.
void ShowFileProperties();
