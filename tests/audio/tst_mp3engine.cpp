// The MP3 engine: facts of the fixtures, error codes, decoding into CD-format
// WAV files compared sample by sample with reference decodes, stop and pause.
#include "audiofixtures.h"
#include "testenv.h"

#include "audio/mp3play.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace audiofixtures;

namespace {

qint64 maxDifference(const QVector<qint16> &a, const QVector<qint16> &b)
{
    qint64 worst = 0;
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        worst = qMax<qint64>(worst, qAbs(qint32(a[i]) - qint32(b[i])));
    return worst;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ID3v2.3 tag of the given body size (sizes are 7 bits per byte).
QByteArray id3v2(int bodySize)
{
    QByteArray tag("ID3\x03\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        tag.append(char((bodySize >> shift) & 0x7F));
    return tag + QByteArray(bodySize, '\0');
}

} // namespace

class TestMp3Engine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void facts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bitRate");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("lengthMs");
        // 2 s of sound; the Info header gives encoder delay and padding.
        QTest::newRow("cbr 128 stereo") << "cbr128.mp3" << 78 << 44100 << 128000 << 0 << 2000;
        // Without the header the frames are counted (not estimated from the
        // file size) and the delay is unknown.
        QTest::newRow("cbr without Info") << "cbr128_noinfo.mp3" << 78 << 44100 << 128000 << 0 << 2038;
        QTest::newRow("vbr average") << "vbr.mp3" << 78 << 44100 << 59436 << 0 << 2000;
        QTest::newRow("96 kbit/s") << "cbr96.mp3" << 78 << 44100 << 96000 << 0 << 2000;
        QTest::newRow("22.05 kHz mono") << "mono22.mp3" << 79 << 22050 << 64000 << 3 << 2000;
        QTest::newRow("22.05 kHz joint stereo") << "stereo22.mp3" << 79 << 22050 << 64000 << 0 << 2000;
        QTest::newRow("44.1 kHz mono") << "mono44.mp3" << 78 << 44100 << 128000 << 3 << 2000;
        // Cut after 16000 bytes: the Info header's frame count is not believed.
        QTest::newRow("truncated") << "truncated.mp3" << 37 << 44100 << 128000 << 0 << 967;
    }
    void facts()
    {
        QFETCH(QString, file);
        QFETCH(int, frames);
        QFETCH(int, rate);
        QFETCH(int, bitRate);
        QFETCH(int, mode);
        QFETCH(int, lengthMs);
        Mp3Play engine;
        QCOMPARE(engine.Open(fixture(file), QString()), qint16(Mp3Ok));
        QCOMPARE(engine.TotalFrames(), frames);
        QCOMPARE(engine.SampleRate(), rate);
        QCOMPARE(engine.BitRate(), bitRate);
        QCOMPARE(int(engine.ChannelMode()), mode);
        QCOMPARE(engine.LengthMs(), lengthMs);
        QCOMPARE(engine.MsPerFrame(), float(rate == 44100 ? 1152 * 1000.0 / 44100 : 576 * 1000.0 / 22050));
        QCOMPARE(engine.Close(), qint16(Mp3Ok));
        QCOMPARE(engine.TotalFrames(), 0);
    }

    void badSources_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::newRow("empty file") << QByteArray() << int(Mp3ErrNoStream);
        QTest::newRow("text") << QByteArray("not a sound at all\n").repeated(200) << int(Mp3ErrNoStream);
        QTest::newRow("a wav file") << pcm16Wav(QVector<qint16>(2000, 100), 2, 44100) << int(Mp3ErrNoStream);
    }
    void badSources()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        TestEnvironment env;
        const QString path = env.path("bad \"name\"\n.mp3");
        QVERIFY(writeFile(path, bytes));
        Mp3Play engine;
        QCOMPARE(int(engine.Open(path, QString())), error);
        QCOMPARE(engine.LengthMs(), 0);
        QCOMPARE(engine.SampleRate(), 0);
        // Play still ends with ThreadEnded, so whoever waits is released.
        QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
        QCOMPARE(int(engine.Play()), int(Mp3ErrNoStream));
        QVERIFY(ended.wait(5000));
        engine.Close();
    }

    void missingSource()
    {
        Mp3Play engine;
        QCOMPARE(engine.Open("/nonexistent/folder/x.mp3", QString()), qint16(Mp3ErrCannotOpen));
        QCOMPARE(engine.Close(), qint16(Mp3ErrNotOpen));
        QCOMPARE(engine.SetSpeed(50), qint16(Mp3ErrNotOpen));
        qint32 frame = 5;
        QCOMPARE(engine.Seek(frame), qint16(Mp3ErrNotPlaying));
        QCOMPARE(engine.Pause(), qint16(Mp3ErrNotPlaying));
    }

    // A huge ID3v2 tag and junk before the first frame do not hide the stream.
    void tagsAndJunk_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("2 MB ID3v2 tag") << id3v2(2 * 1024 * 1024);
        QTest::newRow("64 kB of junk") << QByteArray(64 * 1024, '\x11');
    }
    void tagsAndJunk()
    {
        QFETCH(QByteArray, prefix);
        TestEnvironment env;
        const QString path = env.path("tagged.mp3");
        QVERIFY(writeFile(path, prefix + fixtureBytes("cbr128.mp3")));
        Mp3Play engine;
        QCOMPARE(engine.Open(path, QString()), qint16(Mp3Ok));
        QCOMPARE(engine.SampleRate(), 44100);
        QCOMPARE(engine.TotalFrames(), 78);
        QVERIFY(qAbs(engine.LengthMs() - 2000) <= 30);
    }

    // Decoding into a file gives 44.1 kHz 16-bit stereo, equal to mpg123's
    // own decode with --rate 44100 --stereo.
    void convert_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        QTest::newRow("44.1 kHz stereo") << "cbr128.mp3" << "ref_cbr128.wav";
        QTest::newRow("22.05 kHz mono") << "mono22.mp3" << "ref_mono22.wav";
    }
    void convert()
    {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        TestEnvironment env;
        const QString target = env.path("out.wav");
        Mp3Play engine;
        QCOMPARE(engine.Open(fixture(file), target), qint16(Mp3Ok));
        QCOMPARE(engine.SetSpeed(50), qint16(Mp3Ok));
        QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
        QSignalSpy positions(&engine, &Mp3Play::PositionUpdate);
        QCOMPARE(engine.Play(), qint16(Mp3Ok));
        QVERIFY(ended.wait(20000));
        engine.Close();
        QVERIFY(!positions.isEmpty());
        QVector<qint16> ours;
        QVector<qint16> theirs;
        int channels = 0;
        int rate = 0;
        QVERIFY(readSamples(target, ours, &channels, &rate));
        QVERIFY(readSamples(fixture(reference), theirs));
        QCOMPARE(channels, 2);
        QCOMPARE(rate, 44100);
        QCOMPARE(ours.size(), theirs.size());
        QVERIFY(maxDifference(ours, theirs) <= 1);
        QCOMPARE(QDir(env.root()).entryList({"*.part"}, QDir::Hidden | QDir::Files), QStringList());
    }

    // A truncated file decodes what it holds and ends.
    void convertTruncated()
    {
        TestEnvironment env;
        const QString target = env.path("cut.wav");
        Mp3Play engine;
        QCOMPARE(engine.Open(fixture("truncated.mp3"), target), qint16(Mp3Ok));
        QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
        QCOMPARE(engine.Play(), qint16(Mp3Ok));
        QVERIFY(ended.wait(20000));
        engine.Close();
        QVector<qint16> samples;
        QVERIFY(readSamples(target, samples));
        QVERIFY(samples.size() > 2 * 40000);
        QVERIFY(samples.size() <= 2 * 44100);
    }

    // Stopping a conversion leaves neither the target nor a temporary file,
    // and an older file of that name stays as it was.
    void stopLeavesNothing()
    {
        TestEnvironment env;
        const QString target = env.path("long.wav");
        QVERIFY(writeFile(target, "older"));
        Mp3Play engine;
        QCOMPARE(engine.Open(fixture("long12.mp3"), target), qint16(Mp3Ok));
        QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
        QCOMPARE(engine.Play(), qint16(Mp3Ok));
        QCOMPARE(engine.Stop(), qint16(Mp3Ok));
        engine.Close();
        QVERIFY(ended.wait(5000));
        QFile older(target);
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older"));
        QCOMPARE(QDir(env.root()).entryList({"*.part"}, QDir::Hidden | QDir::Files), QStringList());
    }

    // Listening on the test output: positions move, pause holds them, a seek
    // jumps, and the play ends by itself.
    void listenPauseSeek()
    {
        TestEnvironment env;
        Mp3Play engine;
        QCOMPARE(engine.Open(fixture("long12.mp3"), QString()), qint16(Mp3Ok));
        engine.setPlayOption(6);
        QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
        QSignalSpy positions(&engine, &Mp3Play::PositionUpdate);
        QCOMPARE(engine.Play(), qint16(Mp3Ok));
        QVERIFY(engine.isPlaying());
        QVERIFY(positions.wait(5000));
        QCOMPARE(engine.Pause(), qint16(Mp3Ok));
        QTest::qWait(300); // positions already queued arrive
        positions.clear();
        QTest::qWait(300);
        QVERIFY(positions.isEmpty());
        qint32 target = 400;
        QCOMPARE(engine.Seek(target), qint16(Mp3Ok));
        QCOMPARE(engine.Pause(), qint16(Mp3Ok));
        QVERIFY(positions.wait(5000));
        QVERIFY(positions.first().first().toInt() >= 400);
        QVERIFY(ended.wait(20000));
        QVERIFY(!engine.isPlaying());
        qint32 beyond = 100000;
        QCOMPARE(engine.Seek(beyond), qint16(Mp3ErrNotPlaying));
        engine.Close();
    }
};

QTEST_GUILESS_MAIN(TestMp3Engine)
#include "tst_mp3engine.moc"
