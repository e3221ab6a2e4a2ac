/*
 * Runs a command-driven WAV player over one background WavPlayJob at a time. Open records the
 * file's path, frame count and rate. Play starts a job from m_position, or resumes one that is
 * paused. Stop, Seek and Close end the job and keep its last frame. Position reads the live job
 * while one exists, and the timer turns its ticks into StatusUpdate only while a job runs.
 */
#include "audio/wavplay.h"

#include "audio/wavfacts.h"
#include "audio/wavplayjob.h"

#include <QMetaObject>
#include <QTimer>
#include <cmath>

namespace {
enum WavPlayError : qint16 { WavOk = 0, WavErrCannotOpen = 275, WavErrNotOpen = 263, WavErrUnknownCommand = 261 };
}

WavPlay::WavPlay(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // The timer keeps running between plays; the isPlaying check is what keeps events out while
    // idle.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (isPlaying())
            Q_EMIT StatusUpdate();
    });
}

WavPlay::~WavPlay()
{
    // Waits for the worker thread to end before the player goes away.
    stop();
}

void WavPlay::setCommand(const QString &command)
{
    // Each command starts from success, so Error() reflects only the last one.
    m_error = WavOk;
    // Commands are case-insensitive, so "Open" and "open" behave the same.
    const QString name = command.toLower();
    if (name == QLatin1String("open"))
        open();
    else if (name == QLatin1String("close"))
        close();
    else if (!m_open)
        refuse(name);
    else if (name == QLatin1String("play"))
        play();
    else if (name == QLatin1String("pause"))
        pause();
    else if (name == QLatin1String("stop"))
        stop();
    else if (name == QLatin1String("seek"))
        seek();
    else
        m_error = WavErrUnknownCommand;
}

// A command for a device that is not open, as after a failed "Open". A play
// that cannot start still ends with Done, so whoever waits for the end of
// the track hears of it.
void WavPlay::refuse(const QString &name)
{
    if (name == QLatin1String("play"))
        QMetaObject::invokeMethod(this, &WavPlay::Done, Qt::QueuedConnection);
    const bool known = name == QLatin1String("play") || name == QLatin1String("pause") || name == QLatin1String("stop")
        || name == QLatin1String("seek");
    m_error = known ? WavErrNotOpen : WavErrUnknownCommand;
}

void WavPlay::setUpdateInterval(qint32 milliseconds)
{
    // A negative interval is treated as 0, which stops the timer.
    m_interval = qMax(0, milliseconds);
    if (m_interval > 0)
        m_timer->start(m_interval);
    else
        m_timer->stop();
}

qint32 WavPlay::Length() const
{
    return m_open ? framesToMs(m_frames) : 0;
}

qint32 WavPlay::Position() const
{
    if (!m_open)
        return 0;
    // While a job exists, even a finished one, its own frame is used; m_position holds only when
    // no job exists.
    return framesToMs(m_job ? m_job->frame() : m_position);
}

bool WavPlay::isPlaying() const
{
    // The QPointer becomes null once a deleted job is gone.
    return m_job && m_job->isRunning();
}

void WavPlay::open()
{
    // Closing first means a failed Open leaves the device closed, so later commands are refused.
    close();
    WavFacts facts;
    // A rate of zero is refused because framesToMs and seek divide by it or scale by it.
    if (!ReadWavFacts(FileName, facts) || facts.sampleRate <= 0) {
        m_error = WavErrCannotOpen;
        return;
    }
    m_path = FileName;
    m_frames = facts.frames;
    m_rate = facts.sampleRate;
    m_position = 0;
    m_open = true;
}

void WavPlay::play()
{
    // Play during a pause resumes the same job instead of starting a new one.
    if (m_job && m_job->isRunning()) {
        m_job->setPaused(false);
        return;
    }
    if (m_job) {
        // A job that ran to its end hands over its frame; it is freed later, since its finished
        // signal may still be in flight.
        m_position = m_job->frame();
        m_job->deleteLater();
    }
    // Playing again from the end starts over at frame 0.
    if (m_position >= m_frames)
        m_position = 0;
    m_job = new WavPlayJob(m_path, m_position, this);
    connect(m_job, &WavPlayJob::finished, this, &WavPlay::Done);
    m_job->start();
}

void WavPlay::pause()
{
    if (isPlaying())
        m_job->setPaused(!m_job->paused());
}

// Ends a running play; its Done event follows.
void WavPlay::stop()
{
    if (!m_job)
        return;
    m_job->cancel();
    // Blocks until the worker thread has stopped, so the frame read next is final.
    m_job->wait();
    m_position = m_job->frame();
    m_job->deleteLater();
    m_job = nullptr;
}

void WavPlay::seek()
{
    stop();
    // For example, To = 1500 at 44,100 Hz gives frame 66,150. The result is clamped to the file,
    // and the next Play starts there.
    const qint64 frame = qint64(std::llround(double(To) * m_rate / 1000.0));
    m_position = qBound<qint64>(0, frame, m_frames);
}

void WavPlay::close()
{
    // The job ends before the path and rate it uses are cleared.
    stop();
    m_open = false;
    m_path.clear();
    m_frames = 0;
    m_rate = 0;
    m_position = 0;
}

qint32 WavPlay::framesToMs(qint64 frames) const
{
    // For example, 66,150 frames at 44,100 Hz gives 1500 ms; with no rate set, the result is 0.
    return m_rate > 0 ? qint32(std::llround(double(frames) * 1000.0 / m_rate)) : 0;
}
