#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class RecorderCombos;
class ScanProgress;
class UpDownControl;

// The setup wizard of the first start: recorder and driver, data and
// temporary folders, the start choice, and a scan of the chosen drives.
class frmWizard : public QDialog {
    Q_OBJECT
public:
    explicit frmWizard(QWidget *parent = nullptr);

    QStackedWidget *Pages = nullptr;
    std::array<QWidget *, 3> Seite{};
    std::array<QLabel *, 4> Label1{};
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label9 = nullptr;
    QComboBox *cmbBrenner = nullptr;
    QComboBox *cmbTreiber = nullptr;
    QLineEdit *txtDatPath = nullptr;
    QLineEdit *txtTmpPath = nullptr;
    QPushButton *cmdDatPath = nullptr;
    QPushButton *cmdTmpPath = nullptr;
    std::array<QRadioButton *, 2> optAuswahl{};
    QListWidget *lstDrives = nullptr; // the places to scan
    QPushButton *cmdAddFolder = nullptr;
    QProgressBar *aniSearch = nullptr;
    ScanProgress *scanProgress = nullptr; // the folder searched and the files added
    QLineEdit *txtMinWAV = nullptr;
    QLineEdit *txtMinMP3 = nullptr;
    UpDownControl *UpDown1 = nullptr;
    UpDownControl *UpDown2 = nullptr;
    QCheckBox *chkAssStart = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdSkip = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdFwd = nullptr;

    bool WizardDone = false;
    bool MultiRecorderNoticeShown = false;

    int page() const; // the page shown, 0..2
    void cmdFwd_Click();
    void cmdBack_Click();
    void cmdSkip_Click();
    void cmdCancel_Click();
    void cmdDatPath_Click();
    void cmdTmpPath_Click();

    // Replaces the places by these lines, unchecked (the tests' places).
    void setDriveLines(const QStringList &lines);

    // Runs the burn wizard after the finish; tests watch it.
    static std::function<void()> &burnWizardRunner();

    void reject() override; // Escape does nothing: the wizard ends by its buttons

Q_SIGNALS:
    // Cancel was confirmed: the settings are put back and the program is to
    // shut down (the start-up does it).
    void exitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *buildWelcomePage();
    QWidget *buildFolderPage();
    QWidget *buildScanPage();
    void Form_Load();
    void Form_Unload();
    void showPage(int index);
    bool acceptFolder(QLineEdit *box, QString &setting);
    void pathChanged();
    void lstDrives_Click();
    void runScan();
    void scanNextPlace();
    void finishAfterScan();
    void leaveNext();
    void setScanInputsEnabled(bool enabled);
    bool checkSizes();
    void storeSizes();
    void unloadWizard();

    RecorderCombos *m_combos = nullptr;
    bool m_settingsFound = false; // this start read stored settings (the "wizard" switch)
    int m_inNext = 0;             // depth of running Next handlers
    QStringList m_placesToScan;
    bool m_unloadPending = false; // Skip inside the scan: unload once Next returns
};

// Shows the setup wizard and waits until hidden; false when the user chose
// there to leave the program.
bool RunSetupWizardWindow();
