#pragma once

#include "core/mediajob.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of a burn job; it shows what the job reports. No close box: Escape and closing are ignored, only the
// job hides it. It is a window of its own (not a child of its owner), so it
// stays usable while the job disables the owner.
class frmBurning : public QWidget {
    Q_OBJECT
public:
    explicit frmBurning(QWidget *parent = nullptr);

    // Shows the window without blocking, centred on its owner.
    void Open(QWidget *owner);

    void SetTrackInfo(const QString &text);
    void SetTrackPercent(int percent);
    void SetTotalPercent(int percent);

    QLabel *labelTitleGeneral = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *prgStatus = nullptr;
    QLabel *lblStatusPc = nullptr;
    QLabel *lblTotal = nullptr;
    QProgressBar *prgTotal = nullptr;
    QLabel *lblTotalPc = nullptr;
    QPushButton *CancelButton = nullptr;

    // Shows the job's progress: its track line, track bar and total bar.
    // The cancel button cancels it.
    void watch(MediaJob *job);

public Q_SLOTS:
    void CancelButton_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<MediaJob> m_job;
};

// The one progress window, created on first use.
frmBurning *BurningForm();

class BurnJob;
// Shows a burn job in the progress window, owned by the job's list window,
// which is disabled while the job shows its progress.
void ShowBurnJob(BurnJob *job);
