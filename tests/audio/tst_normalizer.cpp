// The normalizer: peak normalization to -1 dBFS on a worker thread, events
// on the UI thread, exact sample scaling, and failures that leave no file.
#include "audiofixtures.h"
#include "testenv.h"

#include "audio/normalizejobs.h"
#include "audio/normalizer.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace audiofixtures;

class TestNormalizer : public QObject {
    Q_OBJECT

private:
    // Returns true only when the call itself returned NormOk, OperationDone then arrives within
    // ten seconds, and the normalizer reports the step as succeeded. The call runs before the spy
    // exists, so this depends on OperationDone being delivered through the event loop that wait()
    // runs.
    static bool step(Normalizer &normalizer, qint16 result)
    {
        QSignalSpy done(&normalizer, &Normalizer::OperationDone);
        // Short-circuits, so a refused call returns false at once without waiting for an event.
        return result == NormOk && done.wait(10000) && normalizer.lastStepSucceeded();
    }

private Q_SLOTS:
    void levelSample()
    {
        // Both values fit 32767·10^(dB/20) rounded: 32767·0.8913 ≈ 29204 and 32767·0.5012 ≈ 16422.
        QCOMPARE(PeakForLevel(-1), 29204);
        QCOMPARE(PeakForLevel(-6), 16422);
    }

    void normalize_data()
    {
        QTest::addColumn<QVector<qint16>>("samples");
        QTest::addColumn<int>("peak");
        QTest::newRow("quiet") << QVector<qint16>{0, 1000, -5000, 10000, -9999, 3, 7, -1} << 29204;
        // Output 29204 here means the peak is 32768 from the negative sample: -32768·29204/32768 =
        // -29204, while a peak of 32767 would give -29205.
        QTest::newRow("negative peak at full scale") << QVector<qint16>{-32768, 32767, 100, -100} << 29204;
        // Silence has peak 0, so nothing is scaled and the largest output stays 0.
        QTest::newRow("silence") << QVector<qint16>(64, 0) << 0;
    }
    void normalize()
    {
        QFETCH(QVector<qint16>, samples);
        QFETCH(int, peak);
        TestEnvironment env;
        const QString source = env.path("in.wav");
        const QString target = env.path("inn.wav");
        // Eight interleaved samples at two channels make four frames.
        QVERIFY(writeFile(source, pcm16Wav(samples, 2, 44100)));
        Normalizer normalizer;
        QSignalSpy progress(&normalizer, &Normalizer::ProgressPercent);
        QVERIFY(step(normalizer, normalizer.InputFileOpen(source)));
        QVERIFY(step(normalizer, normalizer.Pegel(-1)));
        QVERIFY(step(normalizer, normalizer.InputFileSave(target)));
        QVERIFY(!progress.isEmpty());
        // The last progress report must be exactly 100 once the save has finished.
        QCOMPARE(progress.last().first().toInt(), 100);
        QVector<qint16> result;
        int channels = 0;
        QVERIFY(readSamples(target, result, &channels));
        QCOMPARE(channels, 2);
        QCOMPARE(result.size(), samples.size());
        qint32 largest = 0;
        for (int i = 0; i < result.size(); ++i) {
            largest = qMax(largest, qAbs(qint32(result[i])));
            // Skipped for silence, where dividing by the zero peak is not possible.
            if (normalizer.peak() > 0)
                QCOMPARE(qint32(result[i]), qint32(std::lround(samples[i] * 29204.0 / normalizer.peak())));
        }
        QCOMPARE(largest, peak);
    }

    void badCalls()
    {
        TestEnvironment env;
        Normalizer normalizer;
        // Each unusable input is refused synchronously with an error code, not through a later
        // OperationDone.
        QCOMPARE(normalizer.InputFileOpen(env.path("missing.wav")), qint16(NormErrCannotOpen));
        QVERIFY(writeFile(env.path("text.wav"), "plain text, not a sound"));
        QCOMPARE(normalizer.InputFileOpen(env.path("text.wav")), qint16(NormErrCannotOpen));
        QVERIFY(writeFile(env.path("spin.wav"), spinningWav()));
        QCOMPARE(normalizer.InputFileOpen(env.path("spin.wav")), qint16(NormErrCannotOpen));
        // Before any successful open, both the level and the save steps refuse with
        // NormErrNotLoaded.
        QCOMPARE(normalizer.Pegel(-1), qint16(NormErrNotLoaded));
        QCOMPARE(normalizer.InputFileSave(env.path("out.wav")), qint16(NormErrNotLoaded));
        QVERIFY(writeFile(env.path("in.wav"), pcm16Wav(QVector<qint16>(100, 5), 2, 44100)));
        QVERIFY(step(normalizer, normalizer.InputFileOpen(env.path("in.wav"))));
        QCOMPARE(normalizer.Pegel(0), qint16(NormErrBadLevel));
        // A folder that does not exist: the step fails and leaves nothing.
        QSignalSpy done(&normalizer, &Normalizer::OperationDone);
        // The missing folder is not caught up front; the save is accepted and fails only in the
        // worker step.
        QCOMPARE(normalizer.InputFileSave(env.path("nowhere/out.wav")), qint16(NormOk));
        QVERIFY(done.wait(10000));
        QVERIFY(!normalizer.lastStepSucceeded());
        QVERIFY(!QFile::exists(env.path("nowhere/out.wav")));
    }

    // Cancelling the write leaves no partial or temporary file.
    void cancelLeavesNothing()
    {
        TestEnvironment env;
        // Four million samples give about 8 MiB of audio, so the cancel issued straight after the
        // save call can land while writing is still under way.
        QVERIFY(writeFile(env.path("big.wav"), pcm16Wav(QVector<qint16>(4 * 1024 * 1024, 1200), 2, 44100)));
        Normalizer normalizer;
        QVERIFY(step(normalizer, normalizer.InputFileOpen(env.path("big.wav"))));
        QVERIFY(step(normalizer, normalizer.Pegel(-1)));
        QSignalSpy done(&normalizer, &Normalizer::OperationDone);
        QCOMPARE(normalizer.InputFileSave(env.path("bign.wav")), qint16(NormOk));
        normalizer.cancel();
        QVERIFY(done.wait(10000));
        QVERIFY(!normalizer.lastStepSucceeded());
        QVERIFY(!QFile::exists(env.path("bign.wav")));
        // Hidden .part files are listed as well, so no leftover temporary file of the write
        // escapes the check.
        QCOMPARE(QDir(env.root()).entryList({"*.part"}, QDir::Hidden | QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestNormalizer)
#include "tst_normalizer.moc"
