#pragma once

#include "core/stayawake.h"

#include <QObject>
#include <QString>

// The one shape of every long job (scanning folders, decoding, normalizing,
// preparing a track, writing a disc): progress of the whole job and of its
// current part in percent, a line saying what it does, one finished signal
// and a cancel call. Windows show a job only through these signals.
class MediaJob : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks the job to end soon; finished(false) follows (a job that ends
    // anyway may still report what it did).
    virtual void cancel() = 0;

Q_SIGNALS:
    void percent(int value);
    void subPercent(int value);
    void infoMessage(const QString &text);
    void finished(bool ok);

protected:
    // Keeps the machine from sleeping until the job has finished.
    void stayAwakeUntilFinished();

private:
    void releaseAwake();

    StayAwakeToken m_awake;
};

// Runs a started job to its end in a local event loop, for the callers that
// need its result at once and have no window to keep alive (the command
// line, tests, benchmarks); the windows follow their jobs' signals instead.
bool RunJobToEnd(MediaJob &job);
