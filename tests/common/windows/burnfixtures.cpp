/*
 * Prepares burning tests. It starts the engines, points the settings at the last listed recorder
 * and at the given folders, and runs burn jobs, then polls BurnJobsRunning in the event loop until
 * they end.
 */
#include "burnfixtures.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "burning/burnstate.h"
#include "burning/imagerecorder.h"
#include "burning/recordingengine.h"
#include "core/settings.h"
#include "ui/burning/burnprogresswindow.h"

#include <QDir>
#include <QTest>

namespace burnfixtures {

bool startEngines()
{
    LoadEngines();
    // The recording engine's init reports success as 0.
    return Burner()->init() == 0;
}

void burnToImages(const QString &dataFolder, const QString &tempFolder)
{
    QDir().mkpath(dataFolder);
    settings().dataPath = dataFolder;
    settings().tempPath = tempFolder;
    // The image recorder is always listed last.
    settings().BrennerIndex = qint16(Burner()->DeviceCount() - 1);
    settings().TreiberIndex = 10;
    // A fresh job state keeps an earlier job from carrying over; pacing 0 lets the image recorder
    // write at full speed.
    burnJob() = BurnJobState();
    ImageRecorder::setPacing(0);
}

bool waitForBurnJobs()
{
    // qWaitFor keeps processing events while it waits; 60000 ms is the one-minute limit.
    return QTest::qWaitFor([] { return !BurnJobsRunning(); }, 60000);
}

bool runBurn(const QList<BurnTrack> &tracks, const QString &discName, QWidget *listForm, qint32 imageNr,
             LevelMode level)
{
    runBurnJob(tracks, discName, listForm, imageNr, ShowBurnJob, level);
    return waitForBurnJobs();
}

} // namespace burnfixtures
