#pragma once

#include <QDialog>
#include <QList>
#include <memory>

class HitSound;

class QLabel;
class QProgressBar;
class QPushButton;

// Converts the MP3 files selected in the main window's file list into WAV
// files in dataPath and adds them to the library. Opened modally; the run
// starts when the window shows and closes it when done or cancelled. Each
// track's conversion is a job; the next one starts when it has finished.
class frmMp32Wav : public QDialog {
    Q_OBJECT
public:
    explicit frmMp32Wav(QWidget *parent = nullptr);
    ~frmMp32Wav() override;

    void SetTrackPercent(qint16 percent); // 0..100; other values are ignored
    void CancelButton_Click();

    QLabel *lblStatus = nullptr;
    QProgressBar *prgStatus = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape answers as the Cancel button

private:
    void Form_Activate();
    void convertNext();
    void finishRun();
    void stopEngine();

    bool m_started = false;
    QList<std::shared_ptr<HitSound>> m_pending; // the tracks still to look at
    int m_asked = 0;                            // the tracks of the run
    int m_converted = 0;
};

// The window while it is loaded, else null.
frmMp32Wav *Mp32WavWindow();

// The file list's command: opens the window modally.
void ShowMp32Wav();
