#include "audio/mp3play.h"

#include "audio/mp3decodejob.h"
#include "audio/encodedfacts.h"

#include <QMetaObject>

Mp3Play::Mp3Play(QObject *parent)
    : QObject(parent)
{
}

Mp3Play::~Mp3Play()
{
    endJob();
}

qint16 Mp3Play::Open(const QString &source, const QString &destination)
{
    Close();
    const Mp3FactsResult result = ReadEncodedFacts(source, m_facts);
    if (result == FactsCannotOpen)
        return Mp3ErrCannotOpen;
    m_source = source;
    m_destination = destination;
    m_open = true;
    m_hasStream = result == FactsOk;
    return m_hasStream ? Mp3Ok : Mp3ErrNoStream;
}

qint16 Mp3Play::Close()
{
    endJob();
    const bool wasOpen = m_open;
    m_open = false;
    m_hasStream = false;
    m_facts = Mp3Facts();
    m_source.clear();
    m_destination.clear();
    return wasOpen ? Mp3Ok : Mp3ErrNotOpen;
}

qint16 Mp3Play::Play()
{
    if (isPlaying())
        return Mp3ErrBusy;
    qint16 error = Mp3Ok;
    if (!m_open)
        error = Mp3ErrNotOpen;
    else if (!m_hasStream)
        error = Mp3ErrNoStream;
    if (error == Mp3Ok) {
        endJob();
        m_lastOk = false;
        m_job = new Mp3DecodeJob(m_source, m_destination, m_facts, this);
        connect(m_job, &Mp3DecodeJob::position, this, &Mp3Play::PositionUpdate);
        connect(m_job, &Mp3DecodeJob::finished, this, [this](bool ok) {
            m_lastOk = ok;
            Q_EMIT ThreadEnded();
        });
        if (m_job->start())
            return Mp3Ok;
        error = Mp3ErrCannotStart;
    }
    // Whoever waits for the end of a play hears of it in every case.
    QMetaObject::invokeMethod(this, &Mp3Play::ThreadEnded, Qt::QueuedConnection);
    return error;
}

qint16 Mp3Play::Stop()
{
    if (m_job)
        m_job->cancel();
    return Mp3Ok;
}

qint16 Mp3Play::Pause()
{
    if (!isPlaying())
        return Mp3ErrNotPlaying;
    m_job->setPaused(!m_job->paused());
    return Mp3Ok;
}

qint16 Mp3Play::Seek(qint32 &frame)
{
    if (!isPlaying())
        return Mp3ErrNotPlaying;
    frame = qBound(0, frame, qMax(0, m_facts.totalFrames));
    m_job->seekTo(frame);
    return Mp3Ok;
}

// Decoding into a file always runs at full speed, whatever speed is asked.
qint16 Mp3Play::SetSpeed(qint16)
{
    return m_open ? Mp3Ok : Mp3ErrNotOpen;
}

bool Mp3Play::isPlaying() const
{
    return m_job && m_job->isRunning();
}

// Stops the worker and waits for it (at most one frame's work); its queued
// events still arrive, so ThreadEnded follows a Stop.
void Mp3Play::endJob()
{
    if (!m_job)
        return;
    m_job->cancel();
    m_job->wait();
    m_job->deleteLater();
    m_job = nullptr;
}
