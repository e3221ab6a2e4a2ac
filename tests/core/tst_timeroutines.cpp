/*
 * Table-driven checks of the two time conversions. MsToTimeString formats a millisecond count as
 * minutes and seconds, and TimeTextToMs parses typed minute and second text back to milliseconds.
 */
#include "core/timeroutines.h"

#include <QtTest>

#include <limits>

class tst_TimeRoutines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void msToTimeString_data();
    void msToTimeString();
    void timeTextToMs_data();
    void timeTextToMs();
};

void tst_TimeRoutines::msToTimeString_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("one minute") << qint64(60000) << "01:00";
    QTest::newRow("three minutes") << qint64(180000) << "03:00";
    // Milliseconds are rounded to whole seconds, half to even: 500 gives 0, 1500 gives 2, and
    // 59500 gives 60, shown as 01:00.
    QTest::newRow("59.5 s to even 60") << qint64(59500) << "01:00";
    QTest::newRow("90.5 s to even 90") << qint64(90500) << "01:30";
    QTest::newRow("0.5 s to even 0") << qint64(500) << "00:00";
    QTest::newRow("1.5 s to even 2") << qint64(1500) << "00:02";
    QTest::newRow("just below half") << qint64(1499) << "00:01";
    QTest::newRow("just above half") << qint64(501) << "00:01";
    // Minutes are not capped or split into hours, so 40000000 ms is 40000 s, which is 666 min 40
    // s.
    QTest::newRow("over 99 minutes") << qint64(6000000) << "100:00";
    QTest::newRow("over 32767 s") << qint64(40000000) << "666:40";
    QTest::newRow("32-bit maximum") << qint64(std::numeric_limits<qint32>::max()) << "35791:24";
    QTest::newRow("beyond 32 bits") << qint64(40000000000) << "666666:40";
    // -1500 ms rounds to -2 s and is shown with a leading minus.
    QTest::newRow("negative") << qint64(-1500) << "-00:02";
}

void tst_TimeRoutines::msToTimeString()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(MsToTimeString(ms), text);
}

void tst_TimeRoutines::timeTextToMs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("ms");
    QTest::newRow("m:ss") << "3:30" << 210000;
    // A missing or non-numeric part counts as zero. A second colon makes the seconds part
    // non-numeric, so "3:30:15" keeps only the 3 minutes.
    QTest::newRow("no minutes") << ":30" << 30000;
    QTest::newRow("no seconds") << "3:" << 180000;
    QTest::newRow("seconds only") << "90" << 90000;
    QTest::newRow("decimal seconds") << "1.5" << 1500;
    QTest::newRow("decimal comma") << "1,25" << 1250;
    QTest::newRow("seconds with decimals after colon") << "1:2.5" << 62500;
    QTest::newRow("no digits") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("colon only") << ":" << 0;
    QTest::newRow("minutes not numeric") << "x:30" << 30000;
    QTest::newRow("seconds not numeric") << "3:x" << 180000;
    QTest::newRow("spaces") << " 2 : 05 " << 125000;
    QTest::newRow("second colon spoils seconds") << "3:30:15" << 180000;
    // 0.0025 s is 2.5 ms, which rounds half to even to 2.
    QTest::newRow("half ms to even") << "0.0025" << 2;
    QTest::newRow("thousands separator is no number") << "1,000.5" << 0;
    QTest::newRow("exponent is no number") << "1e3" << 0;
    // Results beyond the qint32 range clamp to its limits instead of wrapping.
    QTest::newRow("saturates") << "99999999" << std::numeric_limits<qint32>::max();
    QTest::newRow("negative saturates") << "-99999999" << std::numeric_limits<qint32>::min();
}

void tst_TimeRoutines::timeTextToMs()
{
    QFETCH(QString, text);
    QFETCH(qint32, ms);
    QCOMPARE(TimeTextToMs(text), ms);
}

QTEST_GUILESS_MAIN(tst_TimeRoutines)
#include "tst_timeroutines.moc"
