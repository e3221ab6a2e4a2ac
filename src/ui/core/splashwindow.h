#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

// The splash window: shown during start-up, loaded for the whole run.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    void SynchOnSplash(); // shows the progress bar and runs SynchDatabase

    QFrame *frmWait = nullptr;
    QLabel *lblWait = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblVersion = nullptr;
    QProgressBar *Progress = nullptr;

private:
    QLabel *m_picture = nullptr;
};

// The one splash window of the run: null until CDBurner's construction loads
// it, and again after ShutDown unloads it.
frmSplash *Splash();
frmSplash *LoadSplash();
void UnloadSplash();
