#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class RecordingEngine;
class Mp3Play;
class WavPlay;
class Normalizer;

// The splash window: shown during start-up, loaded for the whole run. It
// hosts the engines (every other part reaches them through it).
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    void SynchOnSplash();      // shows the progress bar and runs SynchDatabase
    void unloadEngines();      // the Unload handler: stops the engines

    QFrame *frmWait = nullptr;
    QLabel *lblWait = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblVersion = nullptr;
    QProgressBar *Progress = nullptr;

    // The engines, created by their subsystems' initialisation.
    RecordingEngine *mcdBurner = nullptr;
    Mp3Play *mp3Play = nullptr;
    WavPlay *wavPlay = nullptr;
    Normalizer *normalizer = nullptr;

private:
    QLabel *m_picture = nullptr;
};

// The one splash window of the run: null until CDBurner's construction loads
// it, and again after ShutDown unloads it.
frmSplash *Splash();
frmSplash *LoadSplash();
void UnloadSplash();
