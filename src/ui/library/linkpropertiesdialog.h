#pragma once

#include "ui/library/propertydialog.h"

// Properties of a link of the file list (read only).
class frmPropLink : public PropertyDialog {
    Q_OBJECT
public:
    // name: the link's name.
    frmPropLink(const QString &name, QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;

private:
    void Form_Load(const QString &name);
};

// The file list's properties command for a link.
void ShowLinkProperties();
