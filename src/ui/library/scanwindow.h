#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class ScanProgress;
class UpDownControl;

// The update window: the user picks places (folders and volumes) and
// minimum sizes and the scan adds what it finds to category 1.
class frmUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmUpdate(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QListWidget *lstDrives = nullptr;    // the places to scan
    QPushButton *cmdAddFolder = nullptr; // adds a folder to the places
    QProgressBar *aniSearch = nullptr;   // the busy indicator while scanning
    QLabel *lblFolder = nullptr;         // the folder being searched
    QLabel *lblAdded = nullptr;          // files added so far, labelled
    QGroupBox *Frame1 = nullptr;
    QLineEdit *txtMinWAV = nullptr;
    UpDownControl *UpDown1 = nullptr;
    QLineEdit *txtMinMP3 = nullptr;
    UpDownControl *UpDown2 = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdEsc = nullptr;

    void cmdUpdate_Click();
    void cmdEsc_Click();
    bool scanning() const { return m_scanning; }

    // Escape acts as cmdEsc; while a scan runs the window stays until it has unwound.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void checkMinWav();
    void checkMinMp3();
    void setInputsEnabled(bool enabled);
    void scanNextPlace();
    void endScan();

    bool m_scanning = false;
    QList<int> m_placesToScan; // lines of lstDrives
    ScanProgress *m_progress = nullptr;
};

// The update window after the browser was started: the desktop's download
// folder is listed and checked beside the stored choice.
void RunUpdateWindowForDownloads();

// The drive-scan window, modal.
void RunUpdateWindow();
