#pragma once

#include "ui/library/propertydialog.h"

class QTreeWidgetItem;

// Properties of a link of the file list (read only).
class frmPropLink : public PropertyDialog {
    Q_OBJECT
public:
    // item: the file list's row; its text is the link's name.
    frmPropLink(QTreeWidgetItem *item, QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;

private:
    void Form_Load(const QString &name);
};

// The file list's properties command for a link.
void ShowLinkProperties();
