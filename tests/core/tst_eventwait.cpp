/*
 * Tests that WaitSeconds keeps delivering Qt events while it waits: a 20 ms timer must fire within
 * a 0.15 s wait, and even a zero wait must run an already queued call.
 */
#include "ui/core/eventwait.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

// The window thread's waits keep its events flowing.
class tst_EventWait : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void waitSecondsProcessesEvents();
    void waitSecondsZeroStillProcessesEvents();
};

void tst_EventWait::waitSecondsProcessesEvents()
{
    bool fired = false;
    QTimer::singleShot(20, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    WaitSeconds(0.15f);
    QVERIFY(fired);
    // QElapsedTimer counts milliseconds, so 0.15 s must be at least 150 of them.
    QVERIFY(clock.elapsed() >= 150);
}

void tst_EventWait::waitSecondsZeroStillProcessesEvents()
{
    bool delivered = false;
    QMetaObject::invokeMethod(
        this, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    WaitSeconds(0);
    QVERIFY(delivered);
}

QTEST_GUILESS_MAIN(tst_EventWait)
#include "tst_eventwait.moc"
