#pragma once

#include "cdimages/cdoptions.h"
#include "core/mediajob.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class LevelJob;
class RecordingEngine;

// One track of a burn job, in disc order.
struct BurnTrack {
    QString path;
    QString title;
    QString performer;
    qint32 time = 0; // ms
    bool normalize = false;
};

// The burn job over a given list: checks the recorder and the temporary
// space, prepares each track (MP3 to CD-format WAV, optional normalizing),
// hands the files to the recording engine and lets it write. Each step
// continues from the signal or timer that ends the one before; nothing
// waits in a loop of its own. discName names the image file and the CD-TEXT
// album; listForm is the window whose list is burned (the window side
// disables it meanwhile); imageNr the stored image burned (0: none, as for
// a wizard selection); level how the tracks marked for normalizing are
// brought to level (loudness and album measure them all before any gain,
// so such a burn prepares every track before it writes).
//
// percent is the total bar, subPercent the track bar, infoMessage the track
// line. progressShown says the job shows its progress from now on;
// recorderDone that the recorder is done, before the messages about it;
// finished(ok) comes once, after the clean-up, ok when the disc was written.
class BurnJob : public MediaJob {
    Q_OBJECT
public:
    BurnJob(const QList<BurnTrack> &tracks, const QString &discName, QObject *listForm, qint32 imageNr,
            LevelMode level = LevelMode::Peak, QObject *parent = nullptr);
    ~BurnJob() override;

    void start();
    void cancel() override; // as the progress window's cancel button

    const QList<BurnTrack> &tracks() const { return m_tracks; }
    const QString &discName() const { return m_discName; }
    QObject *listForm() const { return m_listForm; }
    qint32 imageNr() const { return m_imageNr; }
    LevelMode levelMode() const { return m_level; }
    bool progressWasShown() const { return m_progressShown; }
    // The recorder wrote the disc (or, in test mode, went through it) without a cancel.
    bool discWritten() const { return m_ok; }
    bool wasCancelled() const { return m_cancelled; }
    // After an accepted test write: the real write is to follow this job.
    bool realBurnRequested() const { return m_realBurn; }

Q_SIGNALS:
    void progressShown();
    void recorderDone();

private:
    enum class Waiting { Nothing, Preparation, Write, EngineStop, Pause };

    void startChecks();
    bool startEngine();
    void setUpWrite();
    void nextTrack();
    QString trackCounter() const;
    void prepareTrack();
    void runStep(MediaJob *step, const std::function<void(bool)> &done);
    void conversionDone(const QString &prepared);
    void normalizingDone(const QString &before, const QString &prepared);
    void trackPrepared(const QString &prepared);
    bool prepareAllFirst() const;
    void levelTracks();
    void levelingDone(bool ok, const LevelJob &leveling, const QList<int> &numbers);
    void startDiscWrite();
    bool startWrite(int counter);
    void writeEnded(bool ok);
    void afterWrite();
    void abortJob();
    void cleanUp();
    void awaitEngineStop();
    void end();
    void pause(int ms, void (BurnJob::*next)());

    QList<BurnTrack> m_tracks;
    QString m_discName;
    QPointer<QObject> m_listForm;
    qint32 m_imageNr = 0;
    LevelMode m_level = LevelMode::Peak;
    bool m_levelTogether = false; // loudness or album over marked tracks
    bool m_trackPause = true;     // the image's, read when the job is made
    qint64 m_blankSectors = 0;    // the blank disc's size, when the recorder tells
    RecordingEngine *m_engine = nullptr;
    bool m_progressShown = false;
    bool m_ok = false;
    bool m_writeOk = false;
    bool m_realBurn = false;
    bool m_ended = false;
    bool m_cancelled = false; // cancel() was called while the job ran
    bool m_cancelGrace = false;
    int m_n = 0; // the track being prepared or written, from 1
    QString m_prepared;
    QStringList m_preparedFiles;
    Waiting m_waiting = Waiting::Nothing;
    QPointer<MediaJob> m_step; // the preparation running
};

// Wires a job to whatever shows it, before it starts.
using BurnJobViewer = std::function<void(BurnJob *job)>;

// Starts a burn job over the list (the viewer sees it first) and returns it;
// it deletes itself after finished. When the user accepts a test write, the
// real write is started as a new job, shown by the same viewer, once the test
// job has finished.
BurnJob *runBurnJob(const QList<BurnTrack> &tracks, const QString &discName, QObject *listForm, qint32 imageNr = 0,
                    const BurnJobViewer &viewer = {}, LevelMode level = LevelMode::Peak);

// The job running (or about to run after a test write), if any.
BurnJob *currentBurnJob();
bool BurnJobsRunning();

// Starts or stops the main window's logo during a burn; the burn wizard
// shows a job without it.
void BurnLogoAnimation(bool running);

// Free bytes of a folder's file system; tests may swap the probe.
using FreeSpaceProbe = std::function<quint64(const QString &folder)>;
void setFreeSpaceProbe(FreeSpaceProbe probe); // empty: the real one
quint64 FolderFreeSpace(const QString &folder);

// Two lines: the folder lacks space, what is free and what is needed (in MB).
QString SpaceShortageText(const QString &folder, quint64 free, double need);

// Bytes of temporary space one track needs while it is prepared.
double trackSpaceNeed(qint32 timeMs, int weight);
// The weight of a track in the total progress: 1, +1 for an MP3, +1 when
// normalized.
int trackWeight(const QString &path, bool normalize);
