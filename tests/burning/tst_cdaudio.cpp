/*
 * Table-driven checks of the CD audio helpers: frame counts rounded up to sectors and shown as
 * minutes:seconds:sectors, disc capacity taken from a blank disc's size or from the DiscMinutes
 * setting, and text cut down to a CD-Text field. Each _data slot supplies rows that the slot of
 * the same name fetches and compares.
 */
#include "burning/cdaudio.h"
#include "core/settings.h"

#include <QtTest>

class tst_CdAudio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void msf_data()
    {
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<qint64>("sectors");
        QTest::addColumn<QString>("msf");
        QTest::newRow("1") << qint64(1) << qint64(1) << "00:00:01";
        // 588 frames fill one sector exactly, while 589 spill into a second, so sectorsForFrames
        // rounds up.
        QTest::newRow("588") << qint64(588) << qint64(1) << "00:00:01";
        QTest::newRow("589") << qint64(589) << qint64(2) << "00:00:02";
        // 44100 frames, one second, are 75 sectors and show as 00:01:00, so the last MSF field
        // counts sectors from 0 to 74.
        QTest::newRow("44100") << qint64(44100) << qint64(75) << "00:01:00";
        // 74 minutes are 4440 seconds, and 4440 × 75 gives 333000 sectors.
        QTest::newRow("74 min") << qint64(44100) * 4440 << qint64(333000) << "74:00:00";
        QTest::newRow("0") << qint64(0) << qint64(0) << "00:00:00";
    }
    void msf()
    {
        QFETCH(qint64, frames);
        QFETCH(qint64, sectors);
        QFETCH(QString, msf);
        QCOMPARE(sectorsForFrames(frames), sectors);
        QCOMPARE(msfText(sectors), msf);
    }

    // What a disc holds: the blank disc's own size when the recorder reports
    // one, else the setting; 80-minute CD-Rs start their lead-out at 79:59:74.
    void discCapacity_data()
    {
        QTest::addColumn<qint64>("blankSectors");
        QTest::addColumn<int>("discMinutes");
        QTest::addColumn<qint64>("sectors");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("no size, 74") << qint64(0) << 74 << qint64(333000) << qint64(4440000);
        QTest::newRow("no size, 80") << qint64(0) << 80 << qint64(360000) << qint64(4800000);
        // 359849 sectors × 1000 / 75 is 4797986.67 ms, so the ms value is truncated, not rounded.
        QTest::newRow("blank 80-minute CD-R") << qint64(359849) << 74 << qint64(359849) << qint64(4797986);
        QTest::newRow("blank 21-minute CD") << qint64(94500) << 80 << qint64(94500) << qint64(1260000);
    }
    void discCapacity()
    {
        QFETCH(qint64, blankSectors);
        QFETCH(int, discMinutes);
        settings().DiscMinutes = qint16(discMinutes);
        QTEST(DiscCapacitySectors(blankSectors), "sectors");
        QTEST(DiscCapacityMs(blankSectors), "ms");
        // Puts the setting back to 74 for the slots that run after this one.
        settings().DiscMinutes = 74;
    }

    void cdText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        // The literal is split after \xd1 because a hex escape runs on through every hex digit
        // that follows, and 'a' is one.
        QTest::newRow("latin") << QString::fromUtf8("Ñandú")
                               << QByteArray("\xd1"
                                             "and\xfa");
        // Double quotes become single quotes, control characters are dropped, characters outside
        // Latin-1 become '?', and the field stops at 80 bytes.
        QTest::newRow("quotes") << "a \"b\"" << QByteArray("a 'b'");
        QTest::newRow("control") << "a\r\nb" << QByteArray("ab");
        QTest::newRow("beyond latin") << QString::fromUtf8("x€y") << QByteArray("x?y");
        QTest::newRow("long") << QString(100, 'z') << QByteArray(80, 'z');
    }
    void cdText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        QCOMPARE(cdTextField(text), field);
    }
};

// No application object is created; these helpers run without one.
QTEST_APPLESS_MAIN(tst_CdAudio)
#include "tst_cdaudio.moc"
