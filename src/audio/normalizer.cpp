/*
 * Runs the normalizer's three steps. InputFileOpen checks the file and starts a peak scan, Pegel
 * derives the gain from the stored peak at once, and InputFileSave starts a gain write with that
 * gain. run keeps one job at a time, forwards its percent and finished signals as ProgressPercent
 * and OperationDone, and records success in m_lastOk. An m_peak of -1 means no scan has succeeded
 * yet, and Pegel and InputFileSave refuse until one has.
 */
#include "audio/normalizer.h"

#include "audio/normalizejobs.h"
#include "audio/wavfacts.h"

#include <QMetaObject>

Normalizer::Normalizer(QObject *parent)
    : QObject(parent)
{
}

// The destructor cancels and then waits, so the worker has stopped before this object goes.
Normalizer::~Normalizer()
{
    cancel();
    if (m_job)
        m_job->wait();
}

qint16 Normalizer::InputFileOpen(const QString &path)
{
    if (busy())
        return NormErrBusy;
    m_source = path;
    // The state is reset before the file is checked, so a failed open leaves nothing loaded.
    m_peak = -1;
    m_gain = 1.0;
    WavFacts facts;
    if (!ReadWavFacts(path, facts))
        return NormErrCannotOpen;
    auto *scan = new PeakScanJob(path, this);
    // This handler is connected before run's own, and Qt calls connections in order, so m_peak is
    // set before OperationDone is emitted.
    connect(scan, &AudioJob::finished, this, [this, scan](bool ok) {
        if (ok)
            m_peak = scan->peak();
    });
    return run(scan);
}

qint16 Normalizer::Pegel(double level)
{
    if (busy())
        return NormErrBusy;
    if (m_peak < 0)
        return NormErrNotLoaded;
    if (level >= 0)
        return NormErrBadLevel;
    // Silence stays silence; anything else is scaled so its peak lands on the level.
    m_gain = GainForPeak(m_peak, level);
    m_lastOk = true;
    // The signal is queued so OperationDone arrives after Pegel returns, as it does for the steps
    // that run jobs.
    QMetaObject::invokeMethod(this, &Normalizer::OperationDone, Qt::QueuedConnection);
    return NormOk;
}

qint16 Normalizer::InputFileSave(const QString &path)
{
    if (busy())
        return NormErrBusy;
    if (m_peak < 0)
        return NormErrNotLoaded;
    return run(new GainWriteJob(m_source, path, m_gain, this));
}

void Normalizer::cancel()
{
    if (m_job)
        m_job->cancel();
}

bool Normalizer::busy() const
{
    return m_job && m_job->isRunning();
}

qint16 Normalizer::run(AudioJob *job)
{
    // The previous job has already finished, since every caller checks busy first; it is deleted
    // later through the event loop.
    if (m_job)
        m_job->deleteLater();
    m_job = job;
    m_lastOk = false;
    connect(job, &AudioJob::percent, this, [this](int value) { Q_EMIT ProgressPercent(qint16(value)); });
    connect(job, &AudioJob::finished, this, [this](bool ok) {
        m_lastOk = ok;
        Q_EMIT OperationDone();
    });
    job->start();
    return NormOk;
}
