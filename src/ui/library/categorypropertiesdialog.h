#pragma once

#include "ui/library/propertydialog.h"

class QFileDialog;
class QTreeWidgetItem;

// Properties of a category of the tree; its picture can be changed.
class frmPropKat : public PropertyDialog {
    Q_OBJECT
public:
    // node: the tree's category node ("Nr:" + number).
    frmPropKat(QTreeWidgetItem *node, QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *cmdIcon = nullptr;
    QPushButton *cmdStandard = nullptr;
    QString IconChoice;

    void cmdIcon_Click();
    void cmdStandard_Click();
    void OKButton_Click();

    // The file-open dialog's filter: bitmaps, JPEG pictures, icons, any case.
    static QStringList PictureFilters();

private:
    void Form_Load();
    void showDefault();

    qint32 m_nr = 0;
    bool m_found = false;
    QString m_dialogFile; // the picture dialog's last file name
};

// The tree's properties command for its selected node.
void ShowCategoryProperties();
