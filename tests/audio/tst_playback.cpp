// Playback end to end on the real outputs: "wav:FILE" records what would be
// heard, "test" discards it at ten times real time.
#include "audiofixtures.h"
#include "audiowindowfixture.h"

#include "audio/mediaengines.h"
#include "audio/mp3play.h"
#include "audio/playback.h"
#include "audio/volume.h"
#include "audio/wavplay.h"
#include "core/texts.h"
#include "ui/mainwindow/mainwindow.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace audiofixtures;

class TestPlayback : public QObject, private AudioWindowFixture {
    Q_OBJECT

private:
    static bool waitUntilIdle(int ms = 20000)
    {
        return QTest::qWaitFor([] { return player().playComplete; }, ms);
    }
    QString playtime() const { return m_main->lblPlaytime->text(); }
    // A sine tone, stereo 16-bit, as a WAV file.
    QVector<qint16> tone(int frames) const
    {
        QVector<qint16> samples;
        for (int i = 0; i < frames; ++i) {
            const auto value = qint16(std::lround(8000 * std::sin(i * 0.05)));
            samples << value << qint16(-value);
        }
        return samples;
    }

private Q_SLOTS:
    void init()
    {
        startEnvironment();
        player() = PlayerState();
        QVERIFY(openWindow());
    }
    void cleanup()
    {
        sndStop(false);
        qunsetenv("QUILLORA_AUDIO");
        closeAll();
    }

    void volumeReadsBack_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("readBack");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("50") << 50 << 50;
        QTest::newRow("70") << 70 << 70;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("55 cut down") << 55 << 50;
    }
    void volumeReadsBack()
    {
        QFETCH(int, percent);
        QFETCH(int, readBack);
        SetWaveVolume(qint16(percent));
        QCOMPARE(int(GetWaveVolume(1)), readBack);
        QCOMPARE(int(GetWaveVolume(2)), readBack);
        // The next start finds the same volume.
        player() = PlayerState();
        InitSound();
        QCOMPARE(int(player().Volume), readBack);
    }

    void volumeSteps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("result");
        QTest::newRow("up from 50") << 50 << true << 60;
        QTest::newRow("up at 100") << 100 << true << 100;
        QTest::newRow("down from 50") << 50 << false << 40;
        QTest::newRow("down at 0") << 0 << false << 0;
    }
    void volumeSteps()
    {
        QFETCH(int, start);
        QFETCH(bool, up);
        QFETCH(int, result);
        SetWaveVolume(qint16(start));
        player().Volume = qint16(start);
        m_main->lblVol->clear();
        up ? VolumeUp() : VolumeDown();
        QCOMPARE(int(player().Volume), result);
        QCOMPARE(int(GetWaveVolume(2)), result);
        QCOMPARE(m_main->lblVol->text(), start == result ? QString() : QString::number(result));
    }

    void missingFile()
    {
        const QString path = m_env->path("gone.mp3");
        player().playComplete = false;
        sndPlay(path, QString());
        QCOMPARE(m_env->boxes.size(), 1);
        QCOMPARE(m_env->boxes.first().text, LoadText(4077) + path + LoadText(4078));
        QCOMPARE(m_env->boxes.first().title, LoadText(1001));
        QVERIFY(player().playComplete);
        QVERIFY(logText().contains("sndPlay (Not FileExist): ClearPlayArrow"));
    }

    void otherType()
    {
        const QString path = m_env->path("song.aac");
        QVERIFY(writeFile(path, "ADTS"));
        sndPlay(path, QString());
        QVERIFY(player().playComplete);
        const QString log = logText();
        QVERIFY(log.contains("Playing " + path));
        QVERIFY(log.contains("else playComplete = True"));
        QVERIFY(log.contains("sndPlay (Case Else): ClearPlayArrow"));
    }

    // What is heard of an MP3 (upper-case suffix) is the track's decoded sound.
    void mp3IsHeard()
    {
        const QString heard = m_env->path("heard.wav");
        qputenv("QUILLORA_AUDIO", ("wav:" + heard).toUtf8());
        SetWaveVolume(100);
        const QString path = m_env->path("Track.MP3");
        QVERIFY(QFile::copy(fixture("cbr128.mp3"), path));
        sndPlay(path, QString());
        QVERIFY(!player().playComplete);
        QVERIFY(player().CurrentIsMP3);
        QCOMPARE(playtime(), QString("00:00 [00:02]"));
        QVERIFY(QTest::qWaitFor([this] { return playtime().startsWith("00:01"); }, 10000));
        QVERIFY(waitUntilIdle());
        QCOMPARE(playtime(), QString());
        QVERIFY(logText().contains("Mp3Play_ThreadEnded: ClearPlayArrow"));
        QVector<qint16> ours;
        QVector<qint16> reference;
        QVERIFY(readSamples(heard, ours));
        QVERIFY(readSamples(fixture("ref_cbr128.wav"), reference));
        QCOMPARE(ours, reference);
    }

    // A WAV file is heard as it is; the volume scales it.
    void wavIsHeard_data()
    {
        QTest::addColumn<int>("volume");
        QTest::newRow("full") << 100;
        QTest::newRow("half") << 50;
    }
    void wavIsHeard()
    {
        QFETCH(int, volume);
        const QString heard = m_env->path("heard.wav");
        qputenv("QUILLORA_AUDIO", ("wav:" + heard).toUtf8());
        SetWaveVolume(qint16(volume));
        const QString path = m_env->path("tone.wav");
        const QVector<qint16> samples = tone(22050);
        QVERIFY(writeFile(path, pcm16Wav(samples, 2, 44100)));
        sndPlay(path, QString());
        QVERIFY(!player().CurrentIsMP3);
        QCOMPARE(playtime(), QString("00:00 [00:00]"));
        QVERIFY(waitUntilIdle());
        QVector<qint16> ours;
        QVERIFY(readSamples(heard, ours));
        QCOMPARE(ours.size(), samples.size());
        const double gain = volume == 100 ? 1.0 : 32760.0 / 65530.0;
        for (int i = 0; i < samples.size(); ++i)
            QVERIFY(qAbs(ours[i] - samples[i] * gain) <= 1.0);
    }

    // Pause holds the position; two quick forward seeks start from the same
    // position; the play ends by itself afterwards.
    void mp3PauseAndSeek()
    {
        player().PlayPosition = 1000; // a position left from an earlier track
        sndPlay(fixture("long12.mp3"), QString());
        QCOMPARE(player().PlayPosition, 0);
        QVERIFY(QTest::qWaitFor([] { return player().PlayPosition > 0; }, 5000));
        sndPause();
        QVERIFY(player().Paused);
        QTest::qWait(200);
        const qint32 held = player().PlayPosition;
        const QString shown = playtime();
        QTest::qWait(300);
        QCOMPARE(player().PlayPosition, held);
        QCOMPARE(playtime(), shown);
        sndFwd();
        sndFwd();
        QCOMPARE(logText().count("sndFwd: Err = 0 - 26.12245 ms/s"), 2);
        sndPause();
        QVERIFY(!player().Paused);
        QVERIFY(QTest::qWaitFor([held] { return player().PlayPosition >= held + 268; }, 5000));
        QVERIFY(player().PlayPosition < held + 2 * 268);
        sndRev();
        QVERIFY(logText().contains("sndRev: Err = 0"));
        QVERIFY(waitUntilIdle());
    }

    // A WAV seek's interrupted play does not end the track; the real end does.
    void wavSeek()
    {
        const QString path = m_env->path("long.wav");
        QVERIFY(writeFile(path, pcm16Wav(tone(44100 * 8), 2, 44100)));
        sndPlay(path, QString());
        QVERIFY(QTest::qWaitFor([] { return player().PlayPosition > 0; }, 5000));
        QSignalSpy done(Engines()->wavPlay, &WavPlay::Done);
        const qint32 before = Engines()->wavPlay->Position();
        sndFwd();
        QVERIFY(player().SeekPending);
        QVERIFY(Engines()->wavPlay->Position() >= before + 2000);
        QVERIFY(done.wait(5000));
        QVERIFY(!player().SeekPending);
        QVERIFY(!player().playComplete);
        QVERIFY(waitUntilIdle());
        QVERIFY(logText().contains("WavPlay_Done: ClearPlayArrow"));
    }

    void stopWaitsOrNot()
    {
        sndPlay(fixture("long12.mp3"), QString());
        QVERIFY(!player().playComplete);
        sndStop(false);
        QVERIFY(player().playComplete);
        QVERIFY(logText().contains("sndStop: ClearPlayArrow"));
        // With the don't-wait flag it returns at once, whatever follows.
        sndPlay(fixture("long12.mp3"), QString());
        sndStop(true);
        QVERIFY(!Engines()->mp3Play->isPlaying());
        QVERIFY(waitUntilIdle(5000));
        player().playComplete = false; // no end event is coming now
        sndStop(true);
        QVERIFY(!player().playComplete);
    }

    // A WAV file that cannot be opened ends its track at once, as a failing
    // MP3 does: the player goes idle, so auto-play goes on and a burn is
    // not refused. A file libsndfile would spin on never reaches it.
    void unreadableWavEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("hello, not a sound\n").repeated(50);
        QTest::newRow("LIST sub-chunk size wrapping") << spinningWav();
    }
    void unreadableWavEnds()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_env->path("broken.wav");
        QVERIFY(writeFile(path, bytes));
        sndPlay(path, QString());
        QVERIFY(waitUntilIdle(5000));
        QCOMPARE(playtime(), QString());
        QVERIFY(logText().contains("WavPlay_Done: ClearPlayArrow"));
    }

    // A file that is not an MP3 at all ends the play at once.
    void garbageMp3()
    {
        const QString path = m_env->path("noise.mp3");
        QVERIFY(writeFile(path, QByteArray(5000, 'x')));
        sndPlay(path, QString());
        QVERIFY(waitUntilIdle(5000));
        QCOMPARE(playtime(), QString());
    }
};

QTEST_MAIN(TestPlayback)
#include "tst_playback.moc"
