#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Shown after the browser started for a link: offers to scan the drives
// now, so that downloaded files enter the library.
class frmNet : public QDialog {
    Q_OBJECT
public:
    explicit frmNet(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    void OKButton_Click();
};

// The link opener's dialog, modal.
void ShowFrmNet();
