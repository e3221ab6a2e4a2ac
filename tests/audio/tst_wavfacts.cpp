// WAV facts through libsndfile on odd chunk layouts, the 30-byte header
// routine, which files count as CD format, and the chunk walk that keeps
// libsndfile away from files it would spin on.
#include "audiofixtures.h"
#include "testenv.h"

#include "audio/riffwalk.h"
#include "audio/wavfacts.h"

#include <QTest>

using namespace audiofixtures;

namespace {
// Makes frames × channels × bytesPerSample bytes of 0x01: 44100 frames of 16-bit stereo give
// 176400 bytes, one second at 44.1 kHz.
QByteArray samplesOf(int frames, int channels, int bytesPerSample)
{
    return QByteArray(frames * channels * bytesPerSample, '\x01');
}

} // namespace

// Each slot writes its row's bytes to a file in a fresh TestEnvironment and checks one routine
// against it: ReadWavFacts with IsCdFormat, RiffChunksSound, or ReadWavHeader.
class TestWavFacts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Lengths follow from the data size: 44100 frames at 44100 Hz give 1000 ms, 4410 give 100 ms.
    // Only 16-bit stereo 44.1 kHz PCM, plain or extensible, counts as CD format; extra chunks
    // before or between fmt and data leave the facts unchanged.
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
        QTest::newRow("LIST before fmt") << riff(chunk("LIST", QByteArray("INFOISFT\x05\0\0\0abcd\0", 17)) + fmt + data)
                                         << true << 2 << 44100 << 1000 << true;
        QTest::newRow("odd-sized chunk with pad")
            << riff(fmt + chunk("junk", "abc") + data) << true << 2 << 44100 << 1000 << true;
        QTest::newRow("fact chunk") << riff(fmt + chunk("fact", QByteArray(4, '\0')) + data) << true << 2 << 44100
                                    << 1000 << true;
        QTest::newRow("extensible PCM") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 16, 1)) + data) << true << 2 << 44100
                                        << 1000 << true;
        QTest::newRow("mono") << riff(chunk("fmt ", fmtBody(1, 1, 44100, 16)) + chunk("data", samplesOf(44100, 1, 2)))
                              << true << 1 << 44100 << 1000 << false;
        QTest::newRow("8-bit stereo") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 8))
                                              + chunk("data", samplesOf(44100, 2, 1)))
                                      << true << 2 << 44100 << 1000 << false;
        QTest::newRow("float stereo") << riff(chunk("fmt ", fmtBody(3, 2, 44100, 32))
                                              + chunk("data", samplesOf(4410, 2, 4)))
                                      << true << 2 << 44100 << 100 << false;
        QTest::newRow("extensible float")
            << riff(chunk("fmt ", fmtBody(3, 2, 44100, 32, 3)) + chunk("data", samplesOf(4410, 2, 4))) << true << 2
            << 44100 << 100 << false;
        QTest::newRow("six channels") << riff(chunk("fmt ", fmtBody(1, 6, 44100, 16))
                                              + chunk("data", samplesOf(4410, 6, 2)))
                                      << true << 6 << 44100 << 100 << false;
        QTest::newRow("48 kHz") << riff(chunk("fmt ", fmtBody(1, 2, 48000, 16)) + chunk("data", samplesOf(4800, 2, 2)))
                                << true << 2 << 48000 << 100 << false;
        // The data chunk claims a second of sound, the file holds a tenth.
        QByteArray claim = riff(fmt + chunk("data", samplesOf(4410, 2, 2)));
        // The four size bytes after the "data" id are overwritten; the expected length stays at
        // 100 ms, the sound actually present in the file.
        claim.replace(claim.indexOf("data") + 4, 4, QByteArray::fromHex("10b10200"));
        QTest::newRow("size beyond the file") << claim << true << 2 << 44100 << 100 << true;
        // Unreadable rows expect every fact to be zero.
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0 << 0 << false;
        QTest::newRow("29 bytes") << riff(fmt).left(29) << false << 0 << 0 << 0 << false;
        QTest::newRow("text") << QByteArray("hello, not a sound\n").repeated(50) << false << 0 << 0 << 0 << false;
        QTest::newRow("LIST sub-chunk size wrapping") << spinningWav() << false << 0 << 0 << 0 << false;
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
        // The name holds a space and single quotes, and must still be read.
        const QString path = env.path("odd 'name'.wav");
        QVERIFY(writeFile(path, bytes));
        WavFacts facts;
        QCOMPARE(ReadWavFacts(path, facts), readable);
        // Facts are compared even when reading fails, so a failed read must leave channels, rate
        // and length at zero and not in CD format.
        QCOMPARE(facts.channels, channels);
        QCOMPARE(facts.sampleRate, rate);
        QCOMPARE(facts.lengthMs, lengthMs);
        QCOMPARE(IsCdFormat(facts), cdFormat);
    }

    // Which chunk layouts go on to libsndfile.
    void chunkWalk_data()
    {
        // The walk accepts damage at or after the data chunk, such as a cut-off data chunk, a
        // missing final pad byte, an all-ones data size, unset sizes, trailing zeros or stray
        // bytes, and big-endian RIFX. It refuses chunks other than data whose size runs past their
        // file or list, odd or too-short LIST contents, unprintable ids, 5000 chunks, and non-WAVE
        // files.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sound");
        const QByteArray fmt = chunk("fmt ", fmtBody(1, 2, 44100, 16));
        const QByteArray data = chunk("data", samplesOf(100, 2, 2));
        const QByteArray info = chunk("LIST", QByteArray("INFOISFT\x05\0\0\0abcd\0", 17));
        QTest::newRow("plain") << riff(fmt + data) << true;
        QTest::newRow("LIST before fmt") << riff(info + fmt + data) << true;
        QTest::newRow("odd-sized chunk with pad") << riff(fmt + chunk("junk", "abc") + data) << true;
        // The trailing junk chunk has an odd size, and chopping one byte removes its pad.
        QTest::newRow("last chunk without its pad byte") << riff(fmt + data + chunk("junk", "abc")).chopped(1) << true;
        QTest::newRow("cue labels in an adtl list")
            << riff(fmt + data + chunk("LIST", "adtl" + chunk("labl", QByteArray(8, 'x')).repeated(100))) << true;
        QByteArray cut = riff(fmt + data);
        cut.chop(100);
        QTest::newRow("data cut off") << cut << true;
        QTest::newRow("data size left at -1")
            << riff(fmt + claimedChunk("data", 0xFFFFFFFF, samplesOf(10, 2, 2))) << true;
        QByteArray unclosed = riff(fmt + claimedChunk("data", 0, samplesOf(100, 2, 2)));
        // The RIFF size field at bytes 4 to 7 is set to 8 while the data chunk claims 0, as a file
        // never closed by its writer would leave.
        unclosed.replace(4, 4, QByteArray::fromHex("08000000"));
        QTest::newRow("never closed: sizes 8 and 0") << unclosed << true;
        QTest::newRow("zeros after the sound") << riff(fmt + data) + QByteArray(2048, '\0') << true;
        QTest::newRow("5 stray bytes at the end") << riff(fmt + data) + "xxxxx" << true;
        // The sizes are big-endian; the fmt body is 16 bytes of 0x01 and the data chunk is empty.
        const QByteArray bigEndian = "RIFX" + QByteArray::fromHex("00000024") + "WAVE" + "fmt "
            + QByteArray::fromHex("00000010") + QByteArray(16, '\1') + "data" + QByteArray::fromHex("00000000");
        QTest::newRow("RIFX") << bigEndian << true;

        QTest::newRow("LIST sub-chunk size wrapping") << spinningWav() << false;
        QTest::newRow("chunk past the end of the file")
            << riff(fmt + data + claimedChunk("junk", 5000, "abcd")) << false;
        QTest::newRow("LIST past the end of the file")
            << riff(fmt + claimedChunk("LIST", 5000, "INFO") + data) << false;
        QTest::newRow("sub-chunk past its LIST")
            << riff(fmt + chunk("LIST", "INFO" + claimedChunk("ISFT", 100, "abcd")) + data) << false;
        // "IN" is only two bytes, shorter than a list type.
        QTest::newRow("LIST shorter than its type") << riff(fmt + chunk("LIST", "IN") + data) << false;
        QTest::newRow("data marker inside a LIST")
            << riff(fmt + chunk("LIST", "INFOdata" + QByteArray(8, '\0')) + data) << false;
        QTest::newRow("exif list") << riff(fmt + chunk("LIST", "exif" + chunk("ever", "0220")) + data) << false;
        QTest::newRow("unprintable chunk id") << riff(fmt + chunk("\x01\x02\x03\x04", "abcd") + data) << false;
        // Each junk chunk is empty and well-formed; only their number sets this row apart from the
        // accepted ones.
        QTest::newRow("5000 chunks") << riff(fmt + chunk("junk", QByteArray()).repeated(5000) + data) << false;
        QTest::newRow("RIFF but not WAVE") << QByteArray("RIFF\x04\0\0\0AVI ") + fmt << false;
        QTest::newRow("AIFF") << QByteArray("FORM\0\0\0\x04AIFF") << false;
        // 11 bytes cannot hold the 12-byte preamble of "RIFF", a size and "WAVE".
        QTest::newRow("11 bytes") << riff(fmt).left(11) << false;
    }
    void chunkWalk()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sound);
        TestEnvironment env;
        const QString path = env.path("walk.wav");
        QVERIFY(writeFile(path, bytes));
        QCOMPARE(RiffChunksSound(path), sound);
    }

    // formatAndChannels packs the format tag in the low 16 bits and the channel count in the high
    // 16: tag 1 with 2 channels gives 0x20001, with 1 channel 0x10001. The routine reads fixed
    // offsets, so with LIST first it reports false and its fields hold whatever bytes sit at those
    // offsets.
    void header_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("formatAndChannels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("fmtHigh");
        const QByteArray data = chunk("data", samplesOf(10, 2, 2));
        QTest::newRow("stereo") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + data) << true << 0x20001 << 44100
                                << 0;
        QTest::newRow("mono 22 kHz") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + data) << true << 0x10001 << 22050
                                     << 0;
        QTest::newRow("LIST first") << riff(chunk("LIST", "abcd") + chunk("fmt ", fmtBody(1, 2, 44100, 16)) + data)
                                    << false << 0x64636261 << 0x20746d66 << 0;
        // 16 bytes is under the 30 the routine reads, so it fails and its fields go unchecked.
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
        // Fields are compared only when the file is at least 30 bytes long.
        if (bytes.size() >= 30) {
            QCOMPARE(header.formatAndChannels, formatAndChannels);
            QCOMPARE(header.sampleRate, rate);
            QCOMPARE(int(header.fmtLengthHigh), fmtHigh);
        }
        // A missing file also yields false.
        QVERIFY(!ReadWavHeader(env.path("missing.wav"), header));
    }
};

// No window is needed here, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestWavFacts)
#include "tst_wavfacts.moc"
