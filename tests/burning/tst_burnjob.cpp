/*
 * Runs whole burn jobs through burnfixtures::runBurn or runBurnJob, with the image recorder
 * writing BIN and CUE files into a data folder. Those files are compared byte for byte with the
 * audio the preparation functions give. Each test gets a fresh TestEnvironment, whose recorded
 * message boxes and queued answers stand in for the user. burnToImages points the data and
 * temporary paths at its folders, and the free space probe is cleared. Beyond plain burns, the
 * tests cover test-then-real writes, cancelling, album leveling, capacity, space and track limits,
 * temporary file names and the two progress bars.
 */
#include "audio/playback.h"
#include "audio/preparation.h"
#include "audio/preparationfolder.h"
#include "audiofixtures.h"
#include "burnfixtures.h"
#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "burning/cdaudio.h"
#include "burning/imagerecorder.h"
#include "burning/recordingengine.h"
#include "cdimages/cdimageservice.h"
#include "cdimages/cdimagestate.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/hitdatabase.h"
#include "logcapture.h"
#include "testenv.h"
#include "ui/burning/burnprogresswindow.h"
#include "ui/core/splashwindow.h"
#include "wavmaker.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// The burn job end to end with the image recorder.
class tst_BurnJob : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    QString m_data;
    QString m_temp;

    // Zero-pads to whole CdSectorBytes sectors, the layout each track takes in the BIN.
    static QByteArray padded(const QByteArray &raw)
    {
        QByteArray data = raw;
        if (const qsizetype rest = data.size() % CdSectorBytes)
            data.append(QByteArray(CdSectorBytes - rest, '\0'));
        return data;
    }
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A WAV header in CD format for a data chunk of the given size.
    static QByteArray sparseWavHeader(qint64 dataBytes)
    {
        QByteArray header = "RIFF" + le32(quint32(36 + dataBytes)) + "WAVE";
        header += audiofixtures::chunk("fmt ", audiofixtures::fmtBody(1, 2, 44100, 16));
        return header + "data" + le32(quint32(dataBytes));
    }
    // RIFF sizes are little-endian.
    static QByteArray le32(quint32 value)
    {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    }
    QStringList dataFiles() const { return QDir(m_data).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList texts() const
    {
        QStringList shown;
        for (const MessageBoxCall &call : m_env->boxes)
            shown << call.text;
        return shown;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(burnfixtures::startEngines()); }

    void init()
    {
        m_env.reset();
        m_env.reset(new TestEnvironment);
        m_data = m_env->path("data");
        m_temp = m_env->path("tmp");
        burnfixtures::burnToImages(m_data, m_temp);
        settings().PreConvertAll = true;
        // Clears any probe an earlier test set, so space checks see the real disk unless a test
        // installs its own probe.
        setFreeSpaceProbe({});
    }

    void burnsToAnImage_data()
    {
        QTest::addColumn<bool>("preConvertAll");
        QTest::newRow("convert before") << true;
        QTest::newRow("convert during") << false;
    }

    void burnsToAnImage()
    {
        QFETCH(bool, preConvertAll);
        settings().PreConvertAll = preConvertAll;
        // 55125 and 589 frames give the 1250 and 13 ms the tracks claim.
        const QByteArray one = makeWav(m_env->path("one.wav"), 55125, SF_FORMAT_PCM_16, 44100, 2, 1);
        const QByteArray two = makeWav(m_env->path("two.wav"), 589, SF_FORMAT_PCM_16, 44100, 2, 2);
        QWidget list;
        // The widget stands for the track list; after the burn it must be enabled again.
        QVERIFY(burnfixtures::runBurn(
            {{m_env->path("one.wav"), "Uno", "Grupo", 1250, false}, {m_env->path("two.wav"), "Dos", "", 13, false}},
            "Prueba 1", &list));
        QCOMPARE(texts(), QStringList{LoadText(6011)});
        QCOMPARE(dataFiles(), QStringList({"Prueba 1.bin", "Prueba 1.cue"}));
        QCOMPARE(readAll(m_data + "/Prueba 1.bin"), padded(one) + padded(two));
        // Track 2 has no PERFORMER line because its artist is empty. Its INDEX comes from track
        // one's 93.75 sectors padded to 94: 1 second and 19 frames.
        QCOMPARE(readAll(m_data + "/Prueba 1.cue"),
                 QByteArray("TITLE \"Prueba 1\"\n"
                            "FILE \"Prueba 1.bin\" BINARY\n"
                            "  TRACK 01 AUDIO\n"
                            "    TITLE \"Uno\"\n"
                            "    PERFORMER \"Grupo\"\n"
                            "    PREGAP 00:02:00\n"
                            "    INDEX 01 00:00:00\n"
                            "  TRACK 02 AUDIO\n"
                            "    TITLE \"Dos\"\n"
                            "    PREGAP 00:02:00\n"
                            "    INDEX 01 00:01:19\n"));
        QVERIFY(!burnJob().BurnInProgress);
        QCOMPARE(GetProgramMode(), qint16(0));
        QVERIFY(list.isEnabled());
        QVERIFY(!BurningForm()->isVisible());
        // The total bar ends at 100 after a completed write.
        QCOMPARE(BurningForm()->prgTotal->value(), 100);
    }

    // An MP3 to convert and normalize next to a WAV: the image holds exactly
    // what preparing gives, and no temporary WAV is left.
    void preparesMp3AndNormalizes()
    {
        const QString mp3 = QStringLiteral(QUILLORA_FIXTURES) + "/cbr128.mp3";
        const QByteArray one = makeWav(m_env->path("one.wav"), 55125);
        const QString converted = CorrectSoundFormat(mp3, 2, QString());
        QVERIFY(!converted.isEmpty());
        const QString normalized = NormalizeSound(converted);
        QVERIFY(!normalized.isEmpty());
        const QByteArray expected = audiofixtures::cdSamples(normalized);
        QVERIFY(!expected.isEmpty());
        QFile::remove(converted);
        QFile::remove(normalized);
        // Four bytes per stereo frame at 44100 frames a second: 176,400 bytes are 1000 ms.
        const qint32 mp3Time = qint32(expected.size() / 4 * 1000 / 44100);
        QVERIFY(burnfixtures::runBurn(
            {{m_env->path("one.wav"), "Uno", "", 1250, false}, {mp3, "Dos", "", mp3Time, true}}, "Prueba 1", nullptr));
        QCOMPARE(texts(), QStringList{LoadText(6011)});
        QCOMPARE(readAll(m_data + "/Prueba 1.bin"), padded(one) + padded(expected));
        QCOMPARE(QDir(m_temp).entryList({"*.wav", "*.WAV"}, QDir::Files), QStringList());
        QVERIFY(burnJob().TempFiles.isEmpty());
    }

    void testWriteThenRealWrite_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("files");
        // Yes runs the real write, storing two files and clearing BurnTestMode. No writes nothing
        // and leaves test mode on.
        QTest::newRow("yes") << int(MsgAnswer::Yes) << 2;
        QTest::newRow("no") << int(MsgAnswer::No) << 0;
    }

    void testWriteThenRealWrite()
    {
        QFETCH(int, answer);
        QFETCH(int, files);
        makeWav(m_env->path("one.wav"), 3000);
        burnJob().BurnTestMode = true;
        m_env->answers.enqueue(MsgAnswer(answer));
        QVERIFY(burnfixtures::runBurn({{m_env->path("one.wav"), "Uno", "", 68, false}}, "T", nullptr));
        QCOMPARE(m_env->boxes.first().text, LoadText(5323));
        QCOMPARE(m_env->boxes.first().title, LoadText(5324));
        QCOMPARE(dataFiles().size(), files);
        QCOMPARE(burnJob().BurnTestMode, files == 0);
        QVERIFY(!burnJob().BurnInProgress);
    }

    void realWriteStartsAfterTheTestJobEnded_data()
    {
        QTest::addColumn<bool>("preConvertAll");
        QTest::newRow("convert before") << true;
        QTest::newRow("convert during") << false;
    }

    // The real write the user accepts after a test is a job of its own: its
    // first step comes after every step and line of the test job.
    void realWriteStartsAfterTheTestJobEnded()
    {
        QFETCH(bool, preConvertAll);
        settings().PreConvertAll = preConvertAll;
        LogCapture log(m_env->path("debug.log"));
        makeWav(m_env->path("one.wav"), 3000);
        burnJob().BurnTestMode = true;
        m_env->answers.enqueue(MsgAnswer::Yes);
        // The finished handler records the log size when each job ends, and running counts jobs
        // between start and end. A peak of 1 shows the two jobs never overlapped.
        QList<qsizetype> linesAtEnd;
        QList<bool> results;
        int running = 0;
        int mostRunning = 0;
        runBurnJob({{m_env->path("one.wav"), "Uno", "", 68, false}}, "T", nullptr, 0, [&](BurnJob *job) {
            ShowBurnJob(job);
            mostRunning = qMax(mostRunning, ++running);
            connect(job, &BurnJob::finished, this, [&](bool ok) {
                --running;
                linesAtEnd.append(log.lines().size());
                results.append(ok);
            });
        });
        QVERIFY(burnfixtures::waitForBurnJobs());
        QCOMPARE(results, QList<bool>({true, true}));
        QCOMPARE(mostRunning, 1);
        const QStringList lines = log.lines();
        const qsizetype realStart = lines.lastIndexOf("burnCD() <start>");
        QVERIFY(lines.indexOf("burnCD() <start>") < realStart);
        // The real job's start line is the first line logged after the test job finished.
        QCOMPARE(realStart, linesAtEnd.first());
        QCOMPARE(lines.mid(0, realStart).count("WriteTracks done."), preConvertAll ? 1 : 0);
        QCOMPARE(dataFiles().size(), 2);
        QVERIFY(!BurningForm()->isVisible());
    }

    // Cancel pressed while an MP3 is converted, or while the marked tracks
    // are measured to be leveled together: the job ends at once with
    // finished(false) and takes its preparation folder with it.
    void cancelWhilePreparing_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("level");
        // line is the message number whose progress text triggers Cancel: converting the MP3 for
        // Peak, measuring for Loudness.
        QTest::newRow("converting") << 4019 << int(LevelMode::Peak);
        QTest::newRow("leveling") << 8170 << int(LevelMode::Loudness);
    }
    void cancelWhilePreparing()
    {
        QFETCH(int, line);
        QFETCH(int, level);
        LogCapture log(m_env->path("debug.log"));
        const QString mp3 = QStringLiteral(QUILLORA_FIXTURES) + "/cbr128.mp3";
        makeWav(m_env->path("one.wav"), 3000);
        QList<BurnTrack> tracks{{mp3, "Uno", "", 2000, false}, {m_env->path("one.wav"), "Dos", "", 68, false}};
        // Only marked tracks are measured for leveling, so both tracks are replaced by marked
        // one-minute WAVs long enough to be measured when the click lands.
        if (LevelMode(level) != LevelMode::Peak) {
            // A minute each, so the click comes while they are measured.
            for (int n = 0; n < tracks.size(); ++n) {
                tracks[n] = {m_env->path(QStringLiteral("long%1.wav").arg(n)), "Pista", "", 60000, true};
                QVERIFY(!makeWav(tracks[n].path, 44100 * 60, SF_FORMAT_PCM_16, 44100, 2, n).isEmpty());
            }
        }
        QList<bool> results;
        bool clicked = false;
        runBurnJob(
            tracks, "P", nullptr, 0,
            [&](BurnJob *job) {
                ShowBurnJob(job);
                // Acts once, on the first progress text that starts with the chosen message.
                connect(job, &MediaJob::infoMessage, this, [&](const QString &text) {
                    if (clicked || !text.startsWith(LoadText(qint16(line))))
                        return;
                    clicked = true;
                    // The preparation folder exists at the moment of the click, so its absence
                    // afterwards shows the cancel removed it.
                    QVERIFY(QFileInfo(PreparationFolder()).isDir());
                    // From the event loop, as the user's click comes.
                    QMetaObject::invokeMethod(
                        this, [] { QTest::mouseClick(BurningForm()->CancelButton, Qt::LeftButton); },
                        Qt::QueuedConnection);
                });
                connect(job, &BurnJob::finished, this, [&](bool ok) { results.append(ok); });
            },
            LevelMode(level));
        QVERIFY(burnfixtures::waitForBurnJobs());
        QVERIFY(clicked);
        QCOMPARE(results, QList<bool>{false});
        QCOMPARE(texts(), QStringList{LoadText(5310)});
        QCOMPARE(QDir(m_temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(dataFiles().isEmpty());
        // Nothing was written: "WriteTracks start." never appears, and the cancel line does.
        QVERIFY(!log.lines().contains("WriteTracks start."));
        QVERIFY(log.lines().contains("Brennvorgang abgebrochen!"));
        QVERIFY(!appState().CancelFlag);
        QVERIFY(!burnJob().BurnInProgress);
    }

    // Album over two marked tracks beside an unmarked one, whatever the
    // setting: every track is prepared before the one write, the marked ones
    // share the gain that takes the louder peak to -1 dBFS, and the log
    // names the mode and each track's figures.
    void albumLevel_data() { burnsToAnImage_data(); }
    void albumLevel()
    {
        QFETCH(bool, preConvertAll);
        settings().PreConvertAll = preConvertAll;
        LogCapture log(m_env->path("debug.log"));
        // The samples flip between +level and -level every 200 interleaved samples, that is 100
        // stereo frames. 88200 samples make one second.
        const auto square = [](qint16 level) {
            QVector<qint16> samples(44100 * 2);
            for (int i = 0; i < samples.size(); ++i)
                samples[i] = (i / 200) % 2 ? level : qint16(-level);
            return samples;
        };
        // Little-endian 16-bit samples, as in the WAV data chunk and the BIN.
        const auto raw = [](const QVector<qint16> &samples) {
            QByteArray bytes(samples.size() * 2, '\0');
            for (int i = 0; i < samples.size(); ++i)
                qToLittleEndian(samples[i], bytes.data() + i * 2);
            return bytes;
        };
        const QList<qint16> levels{8192, 4096, 16384};
        QList<BurnTrack> tracks;
        for (int n = 0; n < levels.size(); ++n) {
            const QString path = m_env->path(QStringLiteral("t%1.wav").arg(n + 1));
            QVERIFY(audiofixtures::writeFile(path, audiofixtures::pcm16Wav(square(levels[n]), 2, 44100)));
            // Tracks 1 and 3, at 8192 and 16384, are marked. Track 2 at 4096 is not, so it is
            // written unchanged.
            tracks.append({path, "Pista", "", 1000, n != 1});
        }
        QVERIFY(burnfixtures::runBurn(tracks, "Album", nullptr, 0, LevelMode::Album));
        QCOMPARE(texts(), QStringList{LoadText(6011)});
        // The louder marked peak, 16384, is -6.02 dBFS. -1 dBFS is about 29204, so the shared gain
        // is 29204/16384, about 1.78 or +5.02 dB.
        const double gain = 29204.0 / 16384;
        const auto scaled = [&](qint16 level) { return square(qint16(std::lround(level * gain))); };
        QCOMPARE(readAll(m_data + "/Album.bin"),
                 padded(raw(scaled(8192))) + padded(raw(square(4096))) + padded(raw(scaled(16384))));
        const QStringList lines = log.lines();
        // Track 1 peaks at -12.04 dBFS yet gets the same +5.02 dB, so the gain is shared, not set
        // per track.
        QVERIFY(lines.contains("level mode: album, gain +5.02 dB"));
        QCOMPARE(
            lines.filter(QRegularExpression("^level track 1: .* LUFS, .* peak -12.04 dBFS, gain \\+5.02 dB$")).size(),
            1);
        QCOMPARE(
            lines.filter(QRegularExpression("^level track 3: .* LUFS, .* peak -6.02 dBFS, gain \\+5.02 dB$")).size(),
            1);
        QVERIFY(lines.filter(QStringLiteral("level track 2")).isEmpty());
        QCOMPARE(QDir(m_temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(burnJob().TempFiles.isEmpty());
    }

    void pacedCancelChangesNothing()
    {
        makeWav(m_env->path("one.wav"), 44100 * 2);
        // Slows the write so the Cancel clicked at the first Percent lands mid-write.
        ImageRecorder::setPacing(5000);
        bool clicked = false;
        auto link = connect(Burner(), &RecordingEngine::Percent, this, [&] {
            if (!clicked) {
                clicked = true;
                BurningForm()->CancelButton->click();
            }
        });
        QVERIFY(burnfixtures::runBurn({{m_env->path("one.wav"), "Uno", "", 2000, false}}, "C", nullptr));
        disconnect(link);
        QVERIFY(clicked);
        QCOMPARE(texts(), QStringList{LoadText(5310)});
        QVERIFY(dataFiles().isEmpty());
        QVERIFY(!appState().CancelFlag);
        QVERIFY(!burnJob().BurnInProgress);
    }

    // Message 4016 with the time on the disc and what the disc holds.
    static QString tooLong(const QString &onDisc, const QString &holds)
    {
        return LoadText(4016) + "\n" + LoadText(8159).arg(onDisc, holds);
    }

    void capacity_data()
    {
        QTest::addColumn<int>("time");
        QTest::addColumn<bool>("refused");
        // 4,440,000 ms is exactly 74:00 and passes. One millisecond more is refused, although the
        // message still shows 74:00.
        QTest::newRow("74:00.000") << 4440000 << false;
        QTest::newRow("74:00.001") << 4440001 << true;
    }

    void capacity()
    {
        QFETCH(int, time);
        QFETCH(bool, refused);
        makeWav(m_env->path("one.wav"), 100);
        QVERIFY(burnfixtures::runBurn({{m_env->path("one.wav"), "Uno", "", time, false}}, "Long", nullptr));
        QCOMPARE(texts().contains(tooLong("74:00", "74:00")), refused);
        QCOMPARE(dataFiles().isEmpty(), refused);
    }

    // Two tracks of 73:59 together fit a 74-minute CD only without the
    // 2-second pause between them, which the image's options ask for.
    void capacityCountsPauses_data()
    {
        QTest::addColumn<bool>("pause");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("pause") << true << QStringList{tooLong("74:01", "74:00")};
        QTest::newRow("no pause") << false << QStringList{LoadText(6011)};
    }

    void capacityCountsPauses()
    {
        QFETCH(bool, pause);
        QFETCH(QStringList, shown);
        // Image options live in the hit database. It is closed before any check, so a failing
        // check cannot leave it open.
        QVERIFY(OpenHitDatabase());
        const CdImageService::Created image = cdImageService().createImage("Directo");
        QVERIFY(cdImageService().setOptions(image.nr, {pause, LevelMode::Peak}));
        makeWav(m_env->path("one.wav"), 100);
        makeWav(m_env->path("two.wav"), 100);
        // 2,220,000 + 2,219,000 ms = 4,439,000 ms, which is 73:59. The 2-second pause makes 74:01,
        // over 74:00.
        const bool ran = burnfixtures::runBurn(
            {{m_env->path("one.wav"), "Uno", "", 2220000, false}, {m_env->path("two.wav"), "Dos", "", 2219000, false}},
            "Directo", nullptr, image.nr);
        CloseHitDatabase();
        QVERIFY(ran);
        QCOMPARE(texts(), shown);
        QCOMPARE(dataFiles().isEmpty(), pause);
    }

    void space_data()
    {
        QTest::addColumn<quint64>("free");
        QTest::addColumn<bool>("refused");
        QTest::newRow("31,000,000") << quint64(31000000) << true;
        // 31,000,000 free bytes is under the 31,784,800 needed and is refused; 32,000,000 passes.
        QTest::newRow("32,000,000") << quint64(32000000) << false;
    }

    // Converting during burning: a 3-minute MP3 needs 31,784,800 bytes.
    void space()
    {
        QFETCH(quint64, free);
        QFETCH(bool, refused);
        settings().PreConvertAll = false;
        setFreeSpaceProbe([free](const QString &) { return free; });
        // The MP3 never exists. When space suffices, the job goes on to the missing-file message,
        // which shows the space check passed.
        QVERIFY(burnfixtures::runBurn({{m_env->path("missing.mp3"), "Uno", "", 180000, false}}, "S", nullptr));
        QVERIFY(!m_env->boxes.isEmpty());
        const QString first = m_env->boxes.first().text;
        QCOMPARE(first.startsWith(LoadText(6006)), refused);
        if (refused) {
            // The shown sizes are 31,000,000 and 31,784,800 bytes divided by 1,048,576 and rounded
            // up.
            QCOMPARE(first,
                     LoadText(6006) + m_temp + "\".\n" + LoadText(6007) + "30 MB, " + LoadText(6008) + "31 MB.\n"
                         + LoadText(6009));
        } else {
            QCOMPARE(first, LoadText(4077) + m_env->path("missing.mp3") + LoadText(4078));
        }
        QVERIFY(!burnJob().BurnInProgress);
    }

    void spaceNeed()
    {
        QCOMPARE(trackSpaceNeed(1000, trackWeight("a.wav", false)), 32800.0);
        QCOMPARE(trackSpaceNeed(180000, trackWeight("a.MP3", false)), 31784800.0);
        QCOMPARE(3 * trackSpaceNeed(5000, 1), 98400.0);
        // A marked MP3 weighs 3, matching the three steps preparationMovesBothBars expects.
        QCOMPARE(trackWeight("a.mp3", true), 3);
    }

    void badTracks()
    {
        // 4410 mono frames, 100 ms. A non-CD format is refused with a message ending in 4081, and
        // nothing is written.
        makeWav(m_env->path("mono.wav"), 4410, SF_FORMAT_PCM_16, 44100, 1);
        QVERIFY(burnfixtures::runBurn({{m_env->path("mono.wav"), "M", "", 100, false}}, "Bad", nullptr));
        QCOMPARE(m_env->boxes.size(), 1);
        QVERIFY(m_env->boxes.first().text.endsWith(LoadText(4081)));
        QVERIFY(dataFiles().isEmpty());
        QVERIFY(!appState().CancelFlag);
    }

    // Song1.mp3 at track 1 and Song.mp3 at track 11 were both prepared as
    // "Song11.wav" (track 1 then held track 11's audio), and a file of the
    // user's under a prepared track's name was deleted. Now the image holds
    // each track's own audio, the user's files in the temporary folder stay
    // as they were, and nothing of the job is left there.
    void preparedTracksKeepApart_data() { burnsToAnImage_data(); }
    void preparedTracksKeepApart()
    {
        QFETCH(bool, preConvertAll);
        settings().PreConvertAll = preConvertAll;
        settings().tempPath = m_env->path("music");
        QVERIFY(QDir().mkpath(settings().tempPath));
        // User files under names a prepared track could take. After the burn the folder must hold
        // exactly these, with their contents unchanged.
        const QMap<QString, QByteArray> userFiles{{"Intro2.wav", "the user's intro"},
                                                  {"Song11.wav", "the user's song"}};
        for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it)
            QVERIFY(audiofixtures::writeFile(settings().tempPath + "/" + it.key(), it.value()));
        const QString fixtures = QStringLiteral(QUILLORA_FIXTURES);
        QVERIFY(QFile::copy(fixtures + "/cbr128.mp3", m_env->path("Song1.mp3")));
        QVERIFY(QFile::copy(fixtures + "/vbr.mp3", m_env->path("Intro.mp3")));
        QVERIFY(QFile::copy(fixtures + "/stereo22.mp3", m_env->path("Song.mp3")));
        QList<BurnTrack> tracks;
        QByteArray expected;
        // Tracks 1, 2 and 11 are MP3s, and tracks 3 to 10 are WAVs. expected joins each track's
        // own padded samples in track order.
        for (int n = 1; n <= 11; ++n) {
            const QString path = n == 1 ? m_env->path("Song1.mp3")
                : n == 2                ? m_env->path("Intro.mp3")
                : n == 11               ? m_env->path("Song.mp3")
                                        : m_env->path(QStringLiteral("w%1.wav").arg(n));
            if (path.endsWith(".wav")) {
                expected += padded(makeWav(path, 600, SF_FORMAT_PCM_16, 44100, 2, n));
            } else {
                // Converts the MP3 directly to get its expected samples, then removes the file so
                // only the user's files remain.
                const QString converted = CorrectSoundFormat(path, 90 + n, QString());
                expected += padded(audiofixtures::cdSamples(converted));
                QVERIFY(QFile::remove(converted));
            }
            tracks.append({path, QStringLiteral("T%1").arg(n), "", 1000, false});
        }
        QVERIFY(burnfixtures::runBurn(tracks, "Once", nullptr));
        QCOMPARE(texts(), QStringList{LoadText(6011)});
        QCOMPARE(readAll(m_data + "/Once.bin"), expected);
        QCOMPARE(QDir(settings().tempPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList(userFiles.keys()));
        for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it)
            QCOMPARE(readAll(settings().tempPath + "/" + it.key()), it.value());
        QVERIFY(burnJob().TempFiles.isEmpty());
    }

    // A file that grew since it was stored (1:00 in the library, 80:00 on
    // disk) is measured before anything is written: message 4016, no image.
    void realLengthOverCapacity_data() { burnsToAnImage_data(); }
    void realLengthOverCapacity()
    {
        QFETCH(bool, preConvertAll);
        settings().PreConvertAll = preConvertAll;
        const QString grown = m_env->path("grown.wav");
        // 80 minutes * 60 * 44100 frames * 4 bytes is 846,720,000 data bytes.
        const qint64 bytes = qint64(80) * 60 * 44100 * 4;
        QVERIFY(audiofixtures::writeFile(grown, sparseWavHeader(bytes)));
        QVERIFY(QFile::resize(grown, 44 + bytes)); // sparse: no disk space taken
        makeWav(m_env->path("one.wav"), 600);
        bool written = false;
        // Any Percent means writing began. The test requires none, and the click only stops a
        // write that did start.
        auto link = connect(Burner(), &RecordingEngine::Percent, this, [&] {
            if (!written) {
                written = true;
                BurningForm()->CancelButton->click();
            }
        });
        QVERIFY(burnfixtures::runBurn(
            {{m_env->path("one.wav"), "Uno", "", 14, false}, {grown, "Crecido", "", 60000, false}}, "Grande", nullptr));
        disconnect(link);
        QVERIFY(!written);
        // Measured: 80:00 and a sector, and the pause before the second track.
        QCOMPARE(texts(), QStringList{tooLong("80:02", "74:00")});
        QVERIFY(dataFiles().isEmpty());
        QVERIFY(!burnJob().BurnInProgress);
    }

    // The 99-track limit is checked before anything is prepared, with a
    // message that names it.
    void trackLimit_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("99") << 99 << QStringList{LoadText(6011)};
        QTest::newRow("100") << 100 << QStringList{LoadText(8040) + "\n" + LoadText(8042)};
    }
    void trackLimit()
    {
        QFETCH(int, count);
        QFETCH(QStringList, shown);
        makeWav(m_env->path("short.wav"), 600);
        QList<BurnTrack> tracks;
        for (int n = 1; n <= count; ++n)
            tracks.append({m_env->path("short.wav"), QStringLiteral("T%1").arg(n), "", 14, false});
        // The last track would be the first to prepare.
        tracks.last() = {QStringLiteral(QUILLORA_FIXTURES) + "/cbr128.mp3", "MP3", "", 2000, true};
        LogCapture log(m_env->path("home/debug.log"));
        QVERIFY(burnfixtures::runBurn(tracks, "Muchas", nullptr));
        QCOMPARE(texts(), shown);
        QCOMPARE(dataFiles().isEmpty(), count > CDMaxTracks);
        // With 100 tracks CorrectSoundFormat is never called, because the limit is checked before
        // preparing.
        QCOMPARE(log.lines().contains("call CorrectSoundFormat"), count <= CDMaxTracks);
    }

    // Both bars move while a track is converted and normalized: the track
    // bar with the step, the total bar with the job's work.
    void preparationMovesBothBars()
    {
        frmBurning *form = BurningForm();
        // Every change of either bar records the status line and both values.
        QList<std::tuple<QString, int, int>> seen; // track line, track bar, total bar
        auto record = [&] {
            seen.append({form->lblStatus->text(), form->prgStatus->value(), form->prgTotal->value()});
        };
        auto trackLink = connect(form->prgStatus, &QProgressBar::valueChanged, this, record);
        auto totalLink = connect(form->prgTotal, &QProgressBar::valueChanged, this, record);
        const QString mp3 = QStringLiteral(QUILLORA_FIXTURES) + "/cbr128.mp3";
        QVERIFY(burnfixtures::runBurn({{mp3, "Dos", "", 2000, true}}, "Barras", nullptr));
        disconnect(trackLink);
        disconnect(totalLink);
        QCOMPARE(texts(), QStringList{LoadText(6011)});
        // Weight 3: converting fills the total bar to a third, normalizing to two.
        bool converting = false;
        bool normalizing = false;
        for (const auto &[line, track, total] : seen) {
            // Converting must move the total bar within its first third, and normalizing within
            // the second.
            converting = converting || (line.startsWith(LoadText(4019)) && track > 0 && total > 0 && total <= 33);
            normalizing = normalizing || (line.startsWith(LoadText(4020)) && track > 0 && total > 33 && total <= 67);
        }
        QVERIFY(converting);
        QVERIFY(normalizing);
    }

    // A temporary folder that cannot be written is named in one message,
    // before anything is converted.
    void unwritableTemporaryFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("a file in its way") << "file";
    }
    void unwritableTemporaryFolder()
    {
        QFETCH(QString, kind);
        if (kind == "file") {
            QVERIFY(audiofixtures::writeFile(m_env->path("afile"), "x"));
            settings().tempPath = m_env->path("afile/tmp");
        } else {
            settings().tempPath = m_env->path("locked");
            QVERIFY(QDir().mkpath(settings().tempPath));
            QVERIFY(QFile::setPermissions(settings().tempPath, QFile::ReadOwner | QFile::ExeOwner));
            if (QFileInfo(settings().tempPath).isWritable())
                QSKIP("running with rights that ignore folder permissions");
        }
        // Plenty of free space, so only the folder's writability can refuse the burn.
        setFreeSpaceProbe([](const QString &) { return quint64(1) << 40; });
        const QString mp3 = QStringLiteral(QUILLORA_FIXTURES) + "/cbr128.mp3";
        QVERIFY(burnfixtures::runBurn({{mp3, "Uno", "", 2000, false}}, "Sin sitio", nullptr));
        // Permissions are restored before the checks, so a failing check cannot leave the folder
        // locked.
        if (kind != "file")
            QFile::setPermissions(settings().tempPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(texts(), QStringList{LoadText(8043) + settings().tempPath + "\n" + LoadText(8044)});
        QVERIFY(dataFiles().isEmpty());
        QVERIFY(!burnJob().BurnInProgress);
    }

    void recorderNotThere()
    {
        // -1 means no recorder. The refusal comes before any track is looked at, so an empty list
        // is enough.
        settings().BrennerIndex = -1;
        QVERIFY(burnfixtures::runBurn({}, "X", nullptr));
        QCOMPARE(texts(), QStringList{LoadText(6004) + "\n" + LoadText(6005)});
        QVERIFY(!burnJob().BurnInProgress);
    }
};

QTEST_MAIN(tst_BurnJob)
#include "tst_burnjob.moc"
