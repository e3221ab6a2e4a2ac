#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The image selection window: the user picks the image to add to. OK (or a
// double click) makes the chosen image the CD combo's selection and clears
// CancelFlag; Cancel and the title bar's close set it.
class frmCDSel : public QDialog {
    Q_OBJECT
public:
    explicit frmCDSel(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QListWidget *lstCDs = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};

// Sets CancelFlag, shows the selection window modally; true when an image
// was chosen (it is then the combo's selection).
bool ChooseCDImage();
