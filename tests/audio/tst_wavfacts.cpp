// WAV facts through libsndfile on odd chunk layouts, the 30-byte header
// routine, and which files count as CD format.
#include "audiofixtures.h"
#include "testenv.h"

#include "audio/wavfacts.h"

#include <QTest>

using namespace audiofixtures;

namespace {
QByteArray samplesOf(int frames, int channels, int bytesPerSample)
{
    return QByteArray(frames * channels * bytesPerSample, '\x01');
}
} // namespace

class TestWavFacts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void facts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("lengthMs");
        QTest::addColumn<bool>("cdFormat");
        const QByteArray fmt = chunk("fmt ", fmtBody(1, 2, 44100, 16));
        const QByteArray data = chunk("data", samplesOf(44100, 2, 2));
        QTest::newRow("plain") << riff(fmt + data) << true << 2 << 44100 << 1000 << true;
        QTest::newRow("LIST before fmt") << riff(chunk("LIST", QByteArray("INFOISFT\x05\0\0\0abcd\0", 17)) + fmt + data) << true << 2
                                         << 44100 << 1000 << true;
        QTest::newRow("odd-sized chunk with pad") << riff(fmt + chunk("junk", "abc") + data) << true << 2 << 44100 << 1000
                                                  << true;
        QTest::newRow("fact chunk") << riff(fmt + chunk("fact", QByteArray(4, '\0')) + data) << true << 2 << 44100
                                    << 1000 << true;
        QTest::newRow("extensible PCM") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 16, 1)) + data) << true << 2 << 44100
                                        << 1000 << true;
        QTest::newRow("mono") << riff(chunk("fmt ", fmtBody(1, 1, 44100, 16)) + chunk("data", samplesOf(44100, 1, 2)))
                              << true << 1 << 44100 << 1000 << false;
        QTest::newRow("8-bit stereo") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 8)) + chunk("data", samplesOf(44100, 2, 1)))
                                      << true << 2 << 44100 << 1000 << false;
        QTest::newRow("float stereo") << riff(chunk("fmt ", fmtBody(3, 2, 44100, 32)) + chunk("data", samplesOf(4410, 2, 4)))
                                      << true << 2 << 44100 << 100 << false;
        QTest::newRow("extensible float")
            << riff(chunk("fmt ", fmtBody(3, 2, 44100, 32, 3)) + chunk("data", samplesOf(4410, 2, 4))) << true << 2
            << 44100 << 100 << false;
        QTest::newRow("six channels")
            << riff(chunk("fmt ", fmtBody(1, 6, 44100, 16)) + chunk("data", samplesOf(4410, 6, 2))) << true << 6 << 44100
            << 100 << false;
        QTest::newRow("48 kHz") << riff(chunk("fmt ", fmtBody(1, 2, 48000, 16)) + chunk("data", samplesOf(4800, 2, 2)))
                                << true << 2 << 48000 << 100 << false;
        // The data chunk claims a second of sound, the file holds a tenth.
        QByteArray claim = riff(fmt + chunk("data", samplesOf(4410, 2, 2)));
        claim.replace(claim.indexOf("data") + 4, 4, QByteArray::fromHex("10b10200"));
        QTest::newRow("size beyond the file") << claim << true << 2 << 44100 << 100 << true;
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0 << 0 << false;
        QTest::newRow("29 bytes") << riff(fmt).left(29) << false << 0 << 0 << 0 << false;
        QTest::newRow("text") << QByteArray("hello, not a sound\n").repeated(50) << false << 0 << 0 << 0 << false;
    }
    void facts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, lengthMs);
        QFETCH(bool, cdFormat);
        TestEnvironment env;
        const QString path = env.path("odd 'name'.wav");
        QVERIFY(writeFile(path, bytes));
        WavFacts facts;
        QCOMPARE(ReadWavFacts(path, facts), readable);
        QCOMPARE(facts.channels, channels);
        QCOMPARE(facts.sampleRate, rate);
        QCOMPARE(facts.lengthMs, lengthMs);
        QCOMPARE(IsCdFormat(facts), cdFormat);
    }

    void header_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("formatAndChannels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("fmtHigh");
        const QByteArray data = chunk("data", samplesOf(10, 2, 2));
        QTest::newRow("stereo") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + data) << true << 0x20001 << 44100 << 0;
        QTest::newRow("mono 22 kHz") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + data) << true << 0x10001 << 22050
                                     << 0;
        QTest::newRow("LIST first") << riff(chunk("LIST", "abcd") + chunk("fmt ", fmtBody(1, 2, 44100, 16)) + data)
                                    << false << 0x64636261 << 0x20746d66 << 0;
        QTest::newRow("short") << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) << false << 0 << 0 << 0;
    }
    void header()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, result);
        QFETCH(int, formatAndChannels);
        QFETCH(int, rate);
        QFETCH(int, fmtHigh);
        TestEnvironment env;
        const QString path = env.path("h.wav");
        QVERIFY(writeFile(path, bytes));
        WavHeader header;
        QCOMPARE(ReadWavHeader(path, header), result);
        if (bytes.size() >= 30) {
            QCOMPARE(header.formatAndChannels, formatAndChannels);
            QCOMPARE(header.sampleRate, rate);
            QCOMPARE(int(header.fmtLengthHigh), fmtHigh);
        }
        QVERIFY(!ReadWavHeader(env.path("missing.wav"), header));
    }
};

QTEST_GUILESS_MAIN(TestWavFacts)
#include "tst_wavfacts.moc"
