#pragma once

#include "burning/recordingengine.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress window of a burn job. It holds the handlers of the recording
// engine's events. No close box: Escape and closing are ignored, only the
// job hides it. It is a window of its own (not a child of its owner), so it
// stays usable while the job disables the owner.
class frmBurning : public QWidget {
    Q_OBJECT
public:
    explicit frmBurning(QWidget *parent = nullptr);

    // Shows the window without blocking, centred on its owner.
    void Open(QWidget *owner);
    void connectEngine(RecordingEngine *engine);

    void SetTrackInfo(const QString &text);
    void SetTrackPercent(int percent);
    void SetTotalPercent(int percent);
    // The total bar for a percent of the current track's work, from the
    // job's work figures.
    void SetTotalForTrack(int trackPercent);

    QLabel *labelTitleGeneral = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *prgStatus = nullptr;
    QLabel *lblStatusPc = nullptr;
    QLabel *lblTotal = nullptr;
    QProgressBar *prgTotal = nullptr;
    QLabel *lblTotalPc = nullptr;
    QPushButton *CancelButton = nullptr;
    QTimer *FinalizeTimer = nullptr;

    qint32 FinalizeCounter = 0; // wide: stops at 1000 however long the disc takes

public Q_SLOTS:
    void Burner_ASPIEvent(int code, const QString &text);
    void Burner_ActTrack(int track);
    void Burner_BurningProcessComplete(bool ok);
    void Burner_Failure(int code, const QString &text);
    void Burner_Fixating();
    void Burner_InfoMessage(int code, const QString &text);
    void Burner_LunNotReady();
    void Burner_ScsiEvents(int a, int b, int c, int d, const QString &text);
    void Burner_Percent(int percent);
    void Burner_UserStop();
    void Burner_WriteLeadIn(int value);
    void Burner_WriteLeadOut(int value);
    void CancelButton_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FinalizeTimer_Timer();

    QPointer<RecordingEngine> m_engine;
};

// The one progress window, created on first use and tied to the engine.
frmBurning *BurningForm();
