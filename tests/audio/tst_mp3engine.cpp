// The MP3 engine: facts of the fixtures, error codes, decoding into CD-format
// WAV files compared sample by sample with reference decodes, stop and pause.
#include "audiofixtures.h"
#include "testenv.h"
#include "tonequality.h"

#include "audio/mp3play.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace audiofixtures;

namespace {

QByteArray fixtureBytes(const QString &name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes no MP3 reader should take for sound, the same in every run: a
// picture tag, say.
QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

// Converts an MP3 file into a CD-format WAV file and reads its samples.
bool convertFile(const QString &source, const QString &target, QVector<qint16> &samples)
{
    Mp3Play engine;
    if (engine.Open(source, target) != Mp3Ok || engine.SetSpeed(50) != Mp3Ok)
        return false;
    QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
    if (engine.Play() != Mp3Ok || !ended.wait(20000))
        return false;
    engine.Close();
    int channels = 0;
    int rate = 0;
    return readSamples(target, samples, &channels, &rate) && channels == 2 && rate == 44100;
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
        // Without the header the frames are counted and the delay is unknown:
        // the length is the one of 78 whole frames, as mpg123 decodes them.
        QTest::newRow("cbr without Info") << "cbr128_noinfo.mp3" << 78 << 44100 << 128000 << 0 << 2038;
        // Lengths as mpg123 decodes them (fixtures README); the bit rate is the
        // frames' average, the first frame's says nothing.
        QTest::newRow("vbr without header") << "vbr_noinfo.mp3" << 78 << 44100 << 59538 << 0 << 2038;
        QTest::newRow("vbr without header, silence first")
            << "vbr_silence_noinfo.mp3" << 116 << 44100 << 49227 << 0 << 3030;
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

    // Without a header that fits the file the frames themselves are counted:
    // a tag after the sound adds none, an impossible count is not believed,
    // and decoding gives what the facts say, not a sound made of the tag.
    // Lengths and frames as mpg123 decodes the same bytes.
    void lengthsWithoutHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("bitRate");
        QTest::addColumn<int>("lengthMs");
        QTest::newRow("cbr, 150 kB tag after the sound")
            << fixtureBytes("cbr128_noinfo.mp3") + noise(150 * 1024) << 78 << 128000 << 2038;
        QTest::newRow("Xing header claiming 4,294,967,291 frames")
            << fixtureBytes("xing_absurd.mp3") << 4 << 29936 << 104;
    }
    void lengthsWithoutHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, frames);
        QFETCH(int, bitRate);
        QFETCH(int, lengthMs);
        TestEnvironment env;
        const QString path = env.path("odd.mp3");
        QVERIFY(writeFile(path, bytes));
        Mp3Play engine;
        QCOMPARE(engine.Open(path, QString()), qint16(Mp3Ok));
        QCOMPARE(engine.TotalFrames(), frames);
        QCOMPARE(engine.BitRate(), bitRate);
        QCOMPARE(engine.LengthMs(), lengthMs);
        engine.Close();
        QVector<qint16> samples;
        QVERIFY(convertFile(path, env.path("odd.wav"), samples));
        const double decodedMs = double(samples.size()) / 2 * 1000.0 / 44100;
        QVERIFY2(qAbs(decodedMs - lengthMs) <= 1152 * 1000.0 / 44100, qPrintable(QString::number(decodedMs)));
    }

    // Bytes that are not the first frame's stream never lift the average
    // bit rate past what that stream can carry (a found input: Layer I
    // frames under a Layer III Info header, 691 kbit/s before).
    void bitRateWithinTheStream()
    {
        Mp3Play engine;
        QCOMPARE(engine.Open(fixture("layer1_mixed.mp3"), QString()), qint16(Mp3Ok));
        QVERIFY(engine.BitRate() > 0);
        QVERIFY2(engine.BitRate() <= 448000, qPrintable(QString::number(engine.BitRate())));
        engine.Close();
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

    // Decoding a 44.1 kHz stream into a file gives 16-bit stereo equal to
    // mpg123's own decode with --rate 44100 --stereo, sample for sample.
    void convert()
    {
        TestEnvironment env;
        const QString target = env.path("out.wav");
        Mp3Play engine;
        QCOMPARE(engine.Open(fixture("cbr128.mp3"), target), qint16(Mp3Ok));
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
        QVERIFY(readSamples(fixture("ref_cbr128.wav"), theirs));
        QCOMPARE(channels, 2);
        QCOMPARE(rate, 44100);
        QCOMPARE(ours, theirs);
        QCOMPARE(QDir(env.root()).entryList({"*.part"}, QDir::Hidden | QDir::Files), QStringList());
    }

    // A stream at another rate is decoded at its own rate and resampled as
    // sox's very high quality resampler does it: the reference is
    // "sox -D decoded.wav -r 44100 -c 2 ref.wav rate -v" of mpg123's decode,
    // and the two differ by less than a ten-thousandth of the signal.
    void resampledLikeSox()
    {
        TestEnvironment env;
        QVector<qint16> ours;
        QVector<qint16> theirs;
        QVERIFY(convertFile(fixture("mono22.mp3"), env.path("out.wav"), ours));
        QVERIFY(readSamples(fixture("ref_mono22.wav"), theirs));
        QCOMPARE(ours.size(), theirs.size());
        double signal = 0;
        double difference = 0;
        for (int i = 0; i < ours.size(); ++i) {
            signal += double(theirs[i]) * theirs[i];
            difference += double(ours[i] - theirs[i]) * (ours[i] - theirs[i]);
        }
        const double agreementDb = 10 * std::log10(signal / qMax(difference, 1.0));
        QVERIFY2(agreementDb >= 80, qPrintable(QString::number(agreementDb)));
    }

    // Tones resampled from 48 and 22.05 kHz stay clean: signal to noise and
    // distortion at least 80 dB, no alias or other spur above -90 dBFS.
    // (libmpg123's own N-to-M resampler gave 21.8 dB for the 1 kHz tone from
    // 48 kHz, and an 11.1 kHz alias louder than the 15 kHz tone.)
    void resampledTones_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("frequency");
        QTest::newRow("1 kHz from 48 kHz") << "tones48.mp3" << 0 << 1000.0;
        QTest::newRow("15 kHz from 48 kHz") << "tones48.mp3" << 1 << 15000.0;
        QTest::newRow("1 kHz from 22.05 kHz mono") << "tone1k22.mp3" << 0 << 1000.0;
        QTest::newRow("8 kHz from 22.05 kHz mono") << "tone8k22.mp3" << 0 << 8000.0;
    }
    void resampledTones()
    {
        QFETCH(QString, file);
        QFETCH(int, channel);
        QFETCH(double, frequency);
        TestEnvironment env;
        QVector<qint16> samples;
        QVERIFY(convertFile(fixture(file), env.path("out.wav"), samples));
        const tonequality::ToneQuality quality =
            tonequality::measureTone(samples.constData(), samples.size() / 2, 2, channel, 44100, frequency);
        QVERIFY(quality.measured);
        const QString figures = QStringLiteral("SINAD %1 dB, worst spur %2 dBFS")
                                    .arg(quality.sinadDb, 0, 'f', 1)
                                    .arg(quality.worstSpurDbfs, 0, 'f', 1);
        QVERIFY2(quality.sinadDb >= 80, qPrintable(figures));
        QVERIFY2(quality.worstSpurDbfs <= -90, qPrintable(figures));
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
