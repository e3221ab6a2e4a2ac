#pragma once

#include "ui/dialogs/recordercombos.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The settings dialog: folders, recorder and burn options, start-up options.
class frmProp : public QDialog {
    Q_OBJECT
public:
    explicit frmProp(QWidget *parent = nullptr);

    QTabWidget *SSTab1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtDatPath = nullptr;
    QPushButton *cmdDatPath = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtTmpPath = nullptr;
    QPushButton *cmdTmpPath = nullptr;
    std::array<QLabel *, 4> Label1{};
    QComboBox *cmbBrenner = nullptr;
    QComboBox *cmbTreiber = nullptr;
    QComboBox *cmbSpeed = nullptr;
    QComboBox *cmbMethod = nullptr;
    QCheckBox *chkAssStart = nullptr;
    QCheckBox *chkUpdate = nullptr;
    QCheckBox *chkTagTitles = nullptr;   // titles of new files from their tags
    QCheckBox *chkVerifyImage = nullptr; // the image recorder reads each track back
    QCheckBox *chkVerifyDisc = nullptr;  // a recorder reads the written CD back
    QLabel *lblDiscSize = nullptr;
    QComboBox *cmbDiscSize = nullptr; // 74 or 80 minutes
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    qint16 SavedBrennerIndex = 0;
    qint16 SavedTreiberIndex = 0;

    void OKButton_Click();
    void CancelButton_Click();
    void SSTab1_Click(int previousTab);
    void reject() override; // Escape and the close button cancel

private:
    void buildControls();
    void Form_Load();
    bool startEngine();
    void offerFolder(QLineEdit *box, const QString &stored);
    QString checkedFolder(QLineEdit *box);

    RecorderCombos *m_recorderCombos = nullptr; // owned by cmbBrenner
    int m_shownTab = 0;
};

// The main window's settings command.
void ShowSettingsDialog();
