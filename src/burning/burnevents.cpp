/*
 * Receives the recording engine's signals and turns them into the burn job's state and the
 * window's progress signals. Each engine handler, UserStop aside, ignores events unless the burn
 * job is accepting them. Track changes, percentages and completion feed infoMessage, subPercent,
 * percent and writeEnded. Other reports only keep the last engine text, which finishWrittenCD
 * shows after a failed write. During fixation, which reports no progress, a timer drives both bars
 * instead.
 */
#include "burning/burnevents.h"

#include "burning/burnstate.h"
#include "core/appstate.h"
#include "core/debuglog.h"
#include "core/settings.h"
#include "core/texts.h"

#include <QTimer>
#include <cmath>

namespace {

constexpr int FinalizeTickMs = 250;
// The fixation counter runs to 1000, shown as tenths of a percent.
constexpr qint32 FinalizeCounterLimit = 1000;

bool jobListening()
{
    return burnJob().acceptingEvents;
}

} // namespace

BurnEvents::BurnEvents(QObject *parent)
    : QObject(parent)
{
    FinalizeTimer = new QTimer(this);
    FinalizeTimer->setObjectName(QStringLiteral("FinalizeTimer"));
    FinalizeTimer->setInterval(FinalizeTickMs);
    connect(FinalizeTimer, &QTimer::timeout, this, &BurnEvents::FinalizeTimer_Timer);
}

void BurnEvents::connectEngine(RecordingEngine *engine)
{
    // Reconnecting the same engine would duplicate every connection, and a null engine keeps the
    // current one.
    if (!engine || engine == m_engine)
        return;
    if (m_engine)
        m_engine->disconnect(this);
    m_engine = engine;
    connect(engine, &RecordingEngine::ASPIEvent, this, &BurnEvents::Burner_ASPIEvent);
    connect(engine, &RecordingEngine::ActTrack, this, &BurnEvents::Burner_ActTrack);
    connect(engine, &RecordingEngine::BurningProcessComplete, this, &BurnEvents::Burner_BurningProcessComplete);
    connect(engine, &RecordingEngine::Failure, this, &BurnEvents::Burner_Failure);
    connect(engine, &RecordingEngine::Fixating, this, &BurnEvents::Burner_Fixating);
    connect(engine, &RecordingEngine::InfoMessage, this, &BurnEvents::Burner_InfoMessage);
    connect(engine, &RecordingEngine::LunNotReady, this, &BurnEvents::Burner_LunNotReady);
    connect(engine, &RecordingEngine::ScsiEvents, this, &BurnEvents::Burner_ScsiEvents);
    connect(engine, &RecordingEngine::Percent, this, &BurnEvents::Burner_Percent);
    connect(engine, &RecordingEngine::UserStop, this, &BurnEvents::Burner_UserStop);
    connect(engine, &RecordingEngine::WriteLeadIn, this, &BurnEvents::Burner_WriteLeadIn);
    connect(engine, &RecordingEngine::WriteLeadOut, this, &BurnEvents::Burner_WriteLeadOut);
}

void BurnEvents::Burner_ASPIEvent(int, const QString &text)
{
    WriteLog(QStringLiteral("Burner_ASPIEvent"));
    if (jobListening())
        burnJob().LastBurnerMessage = text;
}

void BurnEvents::Burner_ActTrack(int track)
{
    WriteLog(QStringLiteral("Burner_ActTrack: %1").arg(track));
    BurnJobState &job = burnJob();
    // Track numbers start at 1 and index TrackTimes and TrackTitles directly, so anything outside
    // 1..trackCount is dropped.
    if (!jobListening() || track < 1 || track > job.trackCount())
        return;
    job.ActTrack = qint16(track);
    if (settings().PreConvertAll) {
        // With PreConvertAll the finished track's time moves into the done work before the new
        // track's time is taken.
        job.BurnDoneWork += job.CurrentTrackTime;
        job.CurrentTrackTime = job.TrackTimes.at(track);
    }
    Q_EMIT infoMessage(LoadText(4007) + QStringLiteral(" [%1/%2]: ").arg(track).arg(job.trackCount())
                       + job.TrackTitles.at(track));
    Q_EMIT subPercent(0);
}

void BurnEvents::Burner_BurningProcessComplete(bool ok)
{
    WriteLog(QStringLiteral("Burner_BurningProcessComplete"));
    if (!jobListening())
        return;
    // The fixation timer is stopped here, so completion also ends the simulated progress.
    burnJob().BurnComplete = true;
    FinalizeTimer->stop();
    FinalizeCounter = 0;
    // A cancelled write leaves the bars where they stopped; the overall bar reaches 100 here only
    // with PreConvertAll.
    if (!appState().CancelFlag) {
        Q_EMIT subPercent(100);
        if (settings().PreConvertAll)
            Q_EMIT percent(100);
    }
    Q_EMIT writeEnded(ok);
}

void BurnEvents::Burner_Failure(int code, const QString &text)
{
    WriteLog(QStringLiteral("Burner_Failure: Code = %1, %2").arg(code).arg(text));
    if (jobListening())
        burnJob().LastBurnerMessage = text;
}

void BurnEvents::Burner_Fixating()
{
    WriteLog(QStringLiteral("Burner_Fixating"));
    if (!jobListening())
        return;
    FinalizeCounter = 0;
    FinalizeTimer->start();
    Q_EMIT infoMessage(LoadText(4010));
    Q_EMIT subPercent(0);
    Q_EMIT percent(0);
}

void BurnEvents::FinalizeTimer_Timer()
{
    // At the limit the timer keeps ticking without changes until completion stops it.
    if (FinalizeCounter >= FinalizeCounterLimit)
        return;
    // Steps by the burn speed: at speed 4 each 250 ms tick adds 4, so 1000 is reached after 250
    // ticks, about 62 seconds, and a count of 100 shows as 10%.
    FinalizeCounter = qMin(FinalizeCounter + appState().BurnSpeed, FinalizeCounterLimit);
    const int value = int(std::lround(FinalizeCounter / 10.0));
    Q_EMIT subPercent(value);
    Q_EMIT percent(value);
}

void BurnEvents::Burner_InfoMessage(int code, const QString &text)
{
    WriteLog(QStringLiteral("Burner_InfoMessage: [%1] %2").arg(code).arg(text));
    if (jobListening())
        burnJob().LastBurnerMessage = text;
}

void BurnEvents::Burner_LunNotReady()
{
    WriteLog(QStringLiteral("Burner_LunNotReady"));
    if (jobListening())
        burnJob().LastBurnerMessage = LoadText(4011);
}

void BurnEvents::Burner_ScsiEvents(int, int, int, int, const QString &text)
{
    WriteLog(QStringLiteral("Burner_ScsiEvents: ") + text);
    if (jobListening())
        burnJob().LastBurnerMessage = text;
}

void BurnEvents::Burner_Percent(int value)
{
    BurnJobState &job = burnJob();
    if (!jobListening())
        return;
    Q_EMIT subPercent(value);
    // Overall progress is the done work times 100 plus the track's share: with 600 done, a 300
    // track at 50% gives 50 * 300 + 600 * 100 = 75000, set against BurnWorkTotal by workPercent.
    Q_EMIT percent(
        workPercent(qint64(value) * job.CurrentTrackTime + qint64(job.BurnDoneWork) * 100, job.BurnWorkTotal));
    job.LastBurnerMessage = LoadText(4012);
}

void BurnEvents::Burner_UserStop()
{
    WriteLog(QStringLiteral("Burner_UserStop"));
}

void BurnEvents::Burner_WriteLeadIn(int)
{
    WriteLog(QStringLiteral("Burner_WriteLeadIn"));
    if (jobListening())
        Q_EMIT infoMessage(LoadText(4013));
}

void BurnEvents::Burner_WriteLeadOut(int)
{
    WriteLog(QStringLiteral("Burner_WriteLeadOut"));
    if (jobListening())
        Q_EMIT infoMessage(LoadText(4014));
}

BurnEvents &burnEvents()
{
    // Never deleted: engine events may still arrive while the program ends.
    static BurnEvents *events = new BurnEvents;
    // Connects on every call, so an engine made after the first call is picked up later;
    // connectEngine ignores repeats.
    events->connectEngine(Burner());
    return *events;
}
