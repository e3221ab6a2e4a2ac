#include "ui/core/eventwait.h"

#include "core/fileroutines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <limits>

void WaitSeconds(float seconds)
{
    const qint64 duration = seconds > 0 ? qint64(std::ceil(double(seconds) * 1000.0)) : 0;
    QElapsedTimer clock; // monotonic: no wrap at midnight, no jumps
    clock.start();
    if (!QCoreApplication::instance()) {
        QThread::msleep(quint64(duration));
        return;
    }
    // The timer wakes the blocking event wait when the time is up, so the
    // loop sleeps between events instead of spinning.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(int(qMin<qint64>(duration, std::numeric_limits<int>::max())));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (clock.elapsed() < duration) {
        if (!wake.isActive())
            wake.start(int(qMin<qint64>(duration - clock.elapsed(), std::numeric_limits<int>::max())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

bool WaitForFile(const QString &path, int seconds)
{
    for (int test = 0; test < seconds; ++test) {
        if (FileExists(path))
            return true;
        WaitSeconds(1.0f);
    }
    return FileExists(path);
}
