// FLAC, Ogg Vorbis and Opus files through the MP3 engine: exact facts, CD
// preparation checked against the formats' own decoders (flac, oggdec,
// opusdec) and sox's resampler, damaged files refused, listening.
#include "audiofixtures.h"
#include "testenv.h"

#include "audio/encodedfacts.h"
#include "audio/mp3play.h"
#include "audio/preparation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <sndfile.h>

using namespace audiofixtures;

namespace {

// A few seconds of music-like sound: two gliding tones, a little different
// per channel.
bool writeEncoded(const QString &path, int format, int channels, int rate, int frames)
{
    // `info.format` picks libsndfile's encoder and container; the channels are interleaved frame
    // by frame.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    // `QFile::encodeName` gives the path in the local file system's encoding; a null result means
    // libsndfile could not create the file in this format.
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    // `size_t` products keep large frame-times-channel counts from overflowing `int`.
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // Channel c glides upward from 220 + 40c Hz because its phase grows with t(1 + t); a
        // steady 3000 Hz tone is added. The sum never exceeds 0.5, so nothing clips.
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] =
                float(0.3 * std::sin(2 * M_PI * (220 + 40 * c) * t * (1 + t)) + 0.2 * std::sin(2 * M_PI * 3000 * t));
    }
    // `sf_writef_float` counts frames, not samples, hence the comparison with `frames`.
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    // The file is closed even after a short write, and only both steps succeeding counts.
    return sf_close(file) == 0 && written;
}

// Runs a reference tool; its output file is the reference.
bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // Fails if the tool cannot start, runs past 60 s, crashes or exits with a nonzero code.
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Converts source into a WAV file at target, returning whether the play succeeded. Giving a target
// makes the engine write a file instead of playing aloud.
bool convert(const QString &source, const QString &target)
{
    Mp3Play engine;
    if (engine.Open(source, target) != Mp3Ok || engine.SetSpeed(50) != Mp3Ok)
        return false;
    // The spy exists before `Play`, so a `ThreadEnded` that comes quickly is not missed.
    QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
    if (engine.Play() != Mp3Ok || !ended.wait(30000))
        return false;
    engine.Close();
    // The outcome is read only after the worker has ended and the engine is closed.
    return engine.lastPlaySucceeded();
}

// How far apart two decodes are, in dB of signal over difference.
double agreementDb(const QVector<qint16> &ours, const QVector<qint16> &theirs)
{
    double signal = 0;
    double difference = 0;
    // Only the overlap is compared; callers check first that both lengths match.
    for (int i = 0; i < qMin(ours.size(), theirs.size()); ++i) {
        signal += double(theirs[i]) * theirs[i];
        difference += double(ours[i] - theirs[i]) * (ours[i] - theirs[i]);
    }
    // Energy of the reference over energy of the difference: a difference of 1/10^8 of the signal
    // gives 80 dB. Identical decodes give 200, the value the lossless row demands.
    return difference == 0 ? 200 : 10 * std::log10(signal / difference);
}

} // namespace

// Data-driven Qt tests: each `_data` slot adds rows whose columns the test of the same name reads
// with `QFETCH`.
class TestEncodedFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void facts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("frames");
        // 100003 frames is not a whole number of seconds, so the rounded length in ms is checked
        // too.
        QTest::newRow("FLAC 16-bit stereo") << "a.flac" << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 2 << 44100 << 100003;
        // The upper-case extension must still be read as FLAC.
        QTest::newRow("FLAC 24-bit mono 48 kHz")
            << "b.FLAC" << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << 1 << 48000 << 96000;
        QTest::newRow("Ogg Vorbis") << "c.ogg" << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 2 << 44100 << 88200;
        // Vorbis under the `.oga` extension, at 22050 Hz.
        QTest::newRow("Ogg Vorbis as .oga") << "d.oga" << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 2 << 22050 << 30000;
        QTest::newRow("Opus") << "e.opus" << (SF_FORMAT_OGG | SF_FORMAT_OPUS) << 2 << 48000 << 96000;
    }
    // Lengths are the samples' own, to the millisecond; every kind is fit
    // for a CD whatever its rate.
    void facts()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, frames);
        // A scratch folder for the test; `path()` names a file inside it.
        TestEnvironment env;
        const QString path = env.path(name);
        QVERIFY(writeEncoded(path, format, channels, rate, frames));
        Mp3Facts facts;
        QCOMPARE(ReadEncodedFacts(path, facts), FactsOk);
        QCOMPARE(facts.sampleRate, rate);
        QCOMPARE(facts.samples, qint64(frames));
        // Mono reports channel mode 3 and stereo 0, the values the MP3 engine gives for MP3 files.
        QCOMPARE(facts.channelMode, qint16(channels == 1 ? 3 : 0));
        // Rounded to the nearest ms: 100003 frames at 44100 Hz is 2267.6 ms, so 2268.
        QCOMPARE(facts.lengthMs, qint32(std::llround(frames * 1000.0 / rate)));
        QCOMPARE(GetTrackLength(path), facts.lengthMs);
        // No CD format issue, even at 22050 or 48000 Hz or in mono.
        QVERIFY(TrackFormatIssues(path).isEmpty());
    }

    void preparedLikeTheirOwnDecoders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<double>("leastAgreementDb");
        // Lossless at the CD's rate: every sample as it was.
        QTest::newRow("FLAC") << "a.flac" << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 2 << 44100 << "flac" << 200.0;
        // Both sides decode the same lossy stream, so 80 dB measures agreement between the
        // decoders, not encoding loss.
        QTest::newRow("Ogg Vorbis") << "c.ogg" << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 2 << 44100 << "oggdec" << 80.0;
        // Resampled: our resampler and sox's differ far below hearing.
        QTest::newRow("FLAC mono 48 kHz")
            << "b.flac" << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << 1 << 48000 << "flac" << 70.0;
        QTest::newRow("Opus") << "e.opus" << (SF_FORMAT_OGG | SF_FORMAT_OPUS) << 2 << 48000 << "opusdec" << 70.0;
    }
    void preparedLikeTheirOwnDecoders()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(QString, decoder);
        QFETCH(double, leastAgreementDb);
        // The row is skipped unless both its own decoder and sox are installed.
        for (const QString &tool : {decoder, QStringLiteral("sox")}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP("flac, vorbis-tools, opus-tools and sox give the references (scripts/install-deps)");
        }
        TestEnvironment env;
        const QString source = env.path(name);
        // Three seconds plus 17 frames, so the length is not a whole number of seconds: 144017
        // frames at 48 kHz.
        const int frames = 3 * rate + 17;
        QVERIFY(writeEncoded(source, format, channels, rate, frames));
        const QString ours = env.path("ours.wav");
        QVERIFY(convert(source, ours));

        const QString decoded = env.path("decoded.wav");
        if (decoder == "flac")
            QVERIFY(runTool("flac", {"-s", "-d", source, "-o", decoded}));
        else if (decoder == "oggdec")
            QVERIFY(runTool("oggdec", {"-Q", source, "-o", decoded}));
        else
            QVERIFY(runTool("opusdec", {"--quiet", "--float", source, decoded}));
        const QString reference = env.path("reference.wav");
        // sox makes the reference 16-bit stereo at 44100 Hz with its very high quality rate (`-v`)
        // and no dither (`-D`).
        QVERIFY(runTool("sox", {"-D", decoded, "-b", "16", "-c", "2", reference, "rate", "-v", "44100"}));

        QVector<qint16> mine;
        QVector<qint16> theirs;
        int ourChannels = 0;
        int ourRate = 0;
        QVERIFY(readSamples(ours, mine, &ourChannels, &ourRate));
        QVERIFY(readSamples(reference, theirs));
        QCOMPARE(ourChannels, 2);
        QCOMPARE(ourRate, 44100);
        // Equal lengths make the agreement cover every sample.
        QCOMPARE(mine.size(), theirs.size());
        const double agreement = agreementDb(mine, theirs);
        QVERIFY2(agreement >= leastAgreementDb, qPrintable(QString::number(agreement)));
        // No hidden `.part` file is left beside the output.
        QCOMPARE(QDir(env.root()).entryList({"*.part"}, QDir::Hidden | QDir::Files), QStringList());
    }

    void damagedFilesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty FLAC") << "a.flac" << QByteArray();
        QTest::newRow("text as Opus") << "b.opus" << QByteArray("not a sound at all\n").repeated(200);
        // Rows that begin like the format but hold no stream after that.
        QTest::newRow("FLAC marker only") << "c.flac" << QByteArray("fLaC\0\0\0\x22", 8);
        QTest::newRow("Ogg page header only") << "d.ogg" << QByteArray("OggS\0\x02", 6) + QByteArray(300, '\0');
        // A valid WAV under a `.flac` name must be refused: the contents decide, not the
        // extension.
        QTest::newRow("WAV named FLAC") << "e.flac" << pcm16Wav(QVector<qint16>(2000, 100), 2, 44100);
    }
    // The MP3 engine's refusal, so the user gets an unreadable MP3's
    // messages; nothing is written.
    void damagedFilesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        TestEnvironment env;
        const QString path = env.path(name);
        QVERIFY(writeFile(path, bytes));
        Mp3Facts facts;
        QCOMPARE(ReadEncodedFacts(path, facts), FactsNoStream);
        // `Unreadable` is the only issue reported.
        QCOMPARE(TrackFormatIssues(path), QList<CdFormatIssue>{CdFormatIssue::Unreadable});
        Mp3Play engine;
        QCOMPARE(int(engine.Open(path, env.path("out.wav"))), int(Mp3ErrNoStream));
        QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
        // `Play` refuses as `Open` did, yet `ThreadEnded` still arrives to release whoever waits.
        QCOMPARE(int(engine.Play()), int(Mp3ErrNoStream));
        QVERIFY(ended.wait(5000));
        engine.Close();
        // Neither the target nor a temporary file was created.
        QCOMPARE(QDir(env.root()).entryList({"*.wav", "*.part"}, QDir::Hidden | QDir::Files), QStringList());
    }

    // A file cut short gives what it holds, as a cut MP3 does.
    void cutFileGivesWhatItHolds()
    {
        TestEnvironment env;
        const QString whole = env.path("whole.flac");
        QVERIFY(writeEncoded(whole, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 5 * 44100));
        QFile file(whole);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString cut = env.path("cut.flac");
        // Keeps the first half of the encoded bytes.
        QVERIFY(writeFile(cut, bytes.left(bytes.size() / 2)));
        const QString target = env.path("cut.wav");
        QVERIFY(convert(cut, target));
        QVector<qint16> samples;
        QVERIFY(readSamples(target, samples));
        // The samples are interleaved stereo, so this means more than one second but less than the
        // full five (441000 samples).
        QVERIFY(samples.size() > 2 * 44100);
        QVERIFY(samples.size() < 2 * 5 * 44100);
    }

    // Listening on the test output: positions come, a seek jumps, the play
    // ends by itself.
    void listen()
    {
        TestEnvironment env;
        const QString path = env.path("song.opus");
        QVERIFY(writeEncoded(path, SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, 48000, 4 * 48000));
        Mp3Play engine;
        // An empty target makes the engine play on the output instead of writing a file.
        QCOMPARE(engine.Open(path, QString()), qint16(Mp3Ok));
        // 4 × 48000 frames at 48000 Hz is 4000 ms.
        QCOMPARE(engine.LengthMs(), 4000);
        QSignalSpy ended(&engine, &Mp3Play::ThreadEnded);
        QSignalSpy positions(&engine, &Mp3Play::PositionUpdate);
        QCOMPARE(engine.Play(), qint16(Mp3Ok));
        QVERIFY(positions.wait(5000));
        // Seeking 20 frames before the end makes the play end soon after.
        qint32 target = engine.TotalFrames() - 20;
        QCOMPARE(engine.Seek(target), qint16(Mp3Ok));
        QVERIFY(ended.wait(10000));
        QVERIFY(engine.lastPlaySucceeded());
        // The first argument of the last `PositionUpdate` is at or past the seek target.
        QVERIFY(positions.last().first().toInt() >= target);
        engine.Close();
    }
};

// Runs without a GUI application, because these tests show no widgets.
QTEST_GUILESS_MAIN(TestEncodedFiles)
#include "tst_encodedfiles.moc"
