// Bringing a CD's marked tracks to level together: loudness, album and peak
// over tracks made with sox, measured again with ffmpeg's and sox's own
// meters; tracks that have no loudness; a bad track and a cancel that leave
// nothing behind.
#include "audiofixtures.h"
#include "loudnessreference.h"
#include "testenv.h"

#include "audio/leveljobs.h"

#include <QDir>
#include <QTest>
#include <cmath>

using namespace audiofixtures;
using namespace loudnessreference;

namespace {

// Quiet noise with one sharp click: little loudness, a high true peak.
QByteArray clickWav(int frames)
{
    QVector<qint16> samples(frames * 2);
    quint32 seed = 1;
    for (qint16 &sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        sample = qint16(int(seed >> 16) % 601 - 300);
    }
    samples[frames] = 30000;
    samples[frames + 1] = -30000;
    return pcm16Wav(samples, 2, 44100);
}

qint32 largestSample(const QVector<qint16> &samples)
{
    qint32 largest = 0;
    for (qint16 sample : samples)
        largest = qMax(largest, qAbs(qint32(sample)));
    return largest;
}

} // namespace

class TestLevelModes : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    QStringList m_sources;
    QStringList m_targets;

    // Music-like noise with a sweep, its peak at the given level, and the
    // click track; targets in a folder of their own.
    void makeTracks(const QStringList &peaks, int seconds = 3)
    {
        QDir().mkpath(m_env->path("out"));
        for (const QString &peak : peaks) {
            const QString path = m_env->path("track" + peak + ".wav");
            QVERIFY(soxMake(path,
                            {"synth", QString::number(seconds), "pinknoise", "synth", QString::number(seconds), "sine",
                             "mix", "100-2000", "norm", peak}));
            m_sources << path;
        }
        QVERIFY(writeFile(m_env->path("click.wav"), clickWav(44100 * seconds)));
        m_sources << m_env->path("click.wav");
        for (int n = 0; n < m_sources.size(); ++n)
            m_targets << m_env->path(QStringLiteral("out/%1n.wav").arg(n));
    }
    QStringList leftInOutput() const
    {
        return QDir(m_env->path("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private Q_SLOTS:
    void init()
    {
        m_env.reset(new TestEnvironment);
        m_sources.clear();
        m_targets.clear();
    }

    // Every track reaches the CD's target where its true peak allows, the
    // click track stops at -1 dBTP; ffmpeg's meter agrees.
    void loudness()
    {
        makeTracks({"-20", "-10", "-3"});
        LevelJob job(LevelMode::Loudness, m_sources, m_targets);
        QVERIFY(runToEnd(job));
        QCOMPARE(job.results(), m_targets);
        QCOMPARE(job.plan().target, LoudnessFloorLufs); // the click track cannot reach any higher
        for (int n = 0; n < 3; ++n) {
            const R128 measured = ffmpegR128(m_targets.at(n));
            QVERIFY(measured.ok);
            QVERIFY2(qAbs(measured.integrated - LoudnessFloorLufs) <= 0.15, qPrintable(m_targets.at(n)));
            QVERIFY(measured.truePeak <= LevelCeilingDb);
        }
        const R128 click = ffmpegR128(m_targets.at(3));
        QVERIFY(click.ok);
        QVERIFY2(click.truePeak <= LevelCeilingDb && click.truePeak >= LevelCeilingDb - 0.3,
                 qPrintable(QString::number(click.truePeak)));
        QVERIFY(click.integrated < LoudnessFloorLufs - 20);
    }

    // The loudest peak of all reaches -1 dBFS and every sample of every
    // track is scaled by that one gain: the differences stay.
    void album()
    {
        makeTracks({"-20", "-10", "-3"});
        LevelJob job(LevelMode::Album, m_sources, m_targets);
        QVERIFY(runToEnd(job));
        QList<QVector<qint16>> before;
        qint32 loudest = 0;
        for (const QString &source : std::as_const(m_sources)) {
            before.append(QVector<qint16>());
            QVERIFY(readSamples(source, before.last()));
            loudest = qMax(loudest, largestSample(before.last()));
        }
        const double gain = 29204.0 / loudest;
        for (int n = 0; n < m_sources.size(); ++n) {
            QVector<qint16> after;
            QVERIFY(readSamples(job.results().at(n), after));
            QCOMPARE(after.size(), before.at(n).size());
            for (int i = 0; i < after.size(); ++i)
                QCOMPARE(after.at(i), qint16(std::lround(before.at(n).at(i) * gain)));
        }
        QCOMPARE(soxStats(job.results().at(3)).peakDb, -1.0);
    }

    void peak()
    {
        makeTracks({"-20", "-3"});
        LevelJob job(LevelMode::Peak, m_sources, m_targets);
        QVERIFY(runToEnd(job));
        for (const QString &result : job.results()) {
            QVector<qint16> samples;
            QVERIFY(readSamples(result, samples));
            QCOMPARE(largestSample(samples), 29204);
        }
    }

    // Silence has no loudness and no peak; a track under 0.4 s has no
    // loudness: loudness leaves both as they are, album scales the short
    // one with the rest. The log says so.
    void withoutLoudness_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QString>("shortLine");
        QTest::newRow("loudness")
            << int(LevelMode::Loudness) << QStringList{"in", "in", "out"}
            << "level track 2: no loudness (shorter than 0.4 s), peak -12.04 dBFS, left unchanged";
        QTest::newRow("album") << int(LevelMode::Album) << QStringList{"in", "out", "out"}
                               << "level track 2: no loudness (shorter than 0.4 s), peak -12.04 dBFS, gain +5.02 dB";
    }
    void withoutLoudness()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, results);
        QFETCH(QString, shortLine);
        QDir().mkpath(m_env->path("out"));
        QDir().mkpath(m_env->path("in"));
        QVERIFY(writeFile(m_env->path("in/silence.wav"), pcm16Wav(QVector<qint16>(88200, 0), 2, 44100)));
        QVERIFY(writeFile(m_env->path("in/short.wav"), squareWav(4410, 8192)));
        QVERIFY(writeFile(m_env->path("in/half.wav"), squareWav(44100, 16384)));
        m_sources = QStringList{"silence", "short", "half"};
        for (QString &name : m_sources) {
            m_targets << m_env->path("out/" + name + "n.wav");
            name = m_env->path("in/" + name + ".wav");
        }
        LevelJob job(LevelMode(mode), m_sources, m_targets);
        QVERIFY(runToEnd(job));
        for (int n = 0; n < results.size(); ++n)
            QCOMPARE(job.results().at(n), results.at(n) == "in" ? m_sources.at(n) : m_targets.at(n));
        const QStringList lines = job.report({1, 2, 3});
        QVERIFY(
            lines.first().startsWith("level mode: " + QString(mode == int(LevelMode::Album) ? "album" : "loudness")));
        QCOMPARE(lines.at(1), QStringLiteral("level track 1: silent, left unchanged"));
        QCOMPARE(lines.at(2), shortLine);
    }

    // A track that cannot be read fails the job after the others were
    // measured; a cancel while writing stops it. Either way no target stays.
    void leavesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("damaged track") << false;
        QTest::newRow("cancel while writing") << true;
    }
    void leavesNothing()
    {
        QFETCH(bool, cancel);
        makeTracks({"-20", "-10"}, cancel ? 30 : 3);
        if (!cancel)
            QVERIFY(writeFile(m_sources.last(), "RIFF, then nothing a WAV file has"));
        LevelJob job(LevelMode::Album, m_sources, m_targets);
        bool cancelled = false;
        // On the worker thread, once the first track is written.
        connect(
            &job, &MediaJob::percent, this,
            [&](int value) {
                if (cancel && value > 70 && !cancelled) {
                    cancelled = true;
                    job.cancel();
                }
            },
            Qt::DirectConnection);
        QVERIFY(!runToEnd(job));
        QCOMPARE(cancelled, cancel);
        QCOMPARE(job.failedTrack(), cancel ? -1 : 2);
        QCOMPARE(leftInOutput(), QStringList());
        if (!cancel)
            QVERIFY(job.report({1, 2, 3}).last().startsWith("!!! level track 3: "));
    }
};

QTEST_GUILESS_MAIN(TestLevelModes)
#include "tst_levelmodes.moc"
