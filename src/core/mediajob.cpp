/*
 * Runs a job to its end for code with no window, and keeps the machine awake while a job works
 * until its finished signal.
 */
#include "core/mediajob.h"

#include <QEventLoop>

bool RunJobToEnd(MediaJob &job)
{
    bool ended = false;
    bool result = false;
    QEventLoop loop;
    QObject::connect(&job, &MediaJob::finished, &loop, [&](bool ok) {
        ended = true;
        result = ok;
        loop.quit();
    });
    if (!ended)
        loop.exec();
    return result;
}

void MediaJob::stayAwakeUntilFinished()
{
    if (m_awake)
        return;
    m_awake = StayAwake();
    // UniqueConnection keeps a repeated call from connecting releaseAwake a second time.
    connect(this, &MediaJob::finished, this, &MediaJob::releaseAwake, Qt::UniqueConnection);
}

void MediaJob::releaseAwake()
{
    m_awake.reset();
}
