/*
 * Exercises BurnEngine's image-recorder device end to end: tracks made with makeWav are queued and
 * written, and the BIN and CUE files that result are checked byte for byte, along with the order
 * of the engine's events. prepare selects the last listed device, which imageRecorderIsListedLast
 * shows is the image recorder, and points it at the data folder. write then starts the job,
 * collects every signal into a Run and waits for the completion signal. Other slots cover naming
 * rules, refused input, cancel, a full disk, test writes, unfinished images carried into a later
 * write, track read-back and the trace file.
 */
#include "audiofixtures.h"
#include "burning/burnengine.h"
#include "burning/cdaudio.h"
#include "burning/imagerecorder.h"
#include "burning/trackreadback.h"
#include "core/debuglog.h"
#include "core/texts.h"
#include "testenv.h"
#include "wavmaker.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// The engine with its image recorder: bytes, CUE sheet, events, cancel and
// never overwriting.
class tst_ImageRecorder : public QObject {
    Q_OBJECT

private:
    // What one write produced: its events in order, its progress values kept apart, and ok only
    // for a single successful completion.
    struct Run {
        // Names of the engine's signals as they arrived, with Track n for ActTrack; Percent
        // entries are removed once the write ends.
        QStringList events;
        QList<int> percents;
        bool ok = false;
    };

    // Starts the queued write and records every event until the completion.
    static Run write(BurnEngine &engine, const std::function<void(BurnEngine &, const QString &)> &onEvent = {})
    {
        Run run;
        // Records the event and then hands it to onEvent, which lets a slot act on the engine in
        // mid-write, as cancelLeavesNothing aborts on Percent.
        auto note = [&](const QString &event) {
            run.events.append(event);
            if (onEvent)
                onEvent(engine, event);
        };
        // Kept so the lambdas, which refer to this call's locals, can be disconnected before it
        // returns; the same engine may write again later, as in writesAppendToOneImage.
        QList<QMetaObject::Connection> links;
        links << connect(&engine, &RecordingEngine::WriteLeadIn, [&](int) { note("LeadIn"); });
        links << connect(&engine, &RecordingEngine::WriteLeadOut, [&](int) { note("LeadOut"); });
        links << connect(&engine, &RecordingEngine::Fixating, [&] { note("Fixating"); });
        links << connect(&engine, &RecordingEngine::UserStop, [&] { note("UserStop"); });
        links << connect(&engine, &RecordingEngine::Failure, [&](int, const QString &) { note("Failure"); });
        links << connect(&engine, &RecordingEngine::ActTrack, [&](int n) { note(QStringLiteral("Track %1").arg(n)); });
        links << connect(&engine, &RecordingEngine::Percent, [&](int p) {
            run.percents.append(p);
            note("Percent");
        });
        // The spy exists before WriteTracks is called, so a completion emitted during the call is
        // counted too.
        QSignalSpy done(&engine, &RecordingEngine::BurningProcessComplete);
        // A refused start returns at once with ok false, without waiting.
        if (engine.WriteTracks() != RecOk)
            return run;
        // Waits up to 30 s for the completion signal.
        done.wait(30000);
        for (const auto &link : links)
            disconnect(link);
        // ok needs exactly one completion with a true first argument; a second completion or a
        // false one fails the run.
        run.ok = done.count() == 1 && done.first().first().toBool();
        // Progress is taken out of the event list so sequences compare the same however many
        // percents were sent; percents still holds them.
        run.events.removeAll("Percent");
        return run;
    }

    static QByteArray padded(const QByteArray &raw)
    {
        QByteArray data = raw;
        // Appends zeros up to a whole sector, as the BIN stores each track: a 589-frame track
        // takes two sectors, the second of them mostly zeros.
        const qsizetype rest = data.size() % CdSectorBytes;
        if (rest)
            data.append(QByteArray(CdSectorBytes - rest, '\0'));
        return data;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        // A missing file reads as <missing>, which differs from any expected content, the empty
        // one included.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QStringList entries(const QString &folder)
    {
        // Hidden and system files are listed too, so a leftover temporary image whose name starts
        // with '.' is caught; directories are left out, and names are sorted so lists compare in a
        // fixed order.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    void prepare(BurnEngine &engine, const QString &name, bool test = false, bool finish = true)
    {
        // init must succeed before any device can be chosen.
        QCOMPARE(engine.init(), qint16(0));
        engine.SelectDevice(qint16(engine.DeviceCount() - 1));
        QCOMPARE(engine.DiscNotReady(), qint16(0));
        engine.ResetJob();
        // test asks for a test write; finish sets both finish switches, and when it is false the
        // image is left unfinished for a later write.
        engine.setTestWrite(test);
        engine.setFinishSwitch1(finish);
        engine.setFinishSwitch2(finish);
        engine.SetImageTarget(m_out, name);
        // The disc title is the same name, so it becomes the CUE's TITLE line.
        engine.SetDiscTitle(name);
    }

    std::unique_ptr<TestEnvironment> m_env;
    QString m_out;
    QString m_in;

private Q_SLOTS:
    void init()
    {
        m_env.reset();
        m_env.reset(new TestEnvironment);
        m_out = m_env->path("data");
        m_in = m_env->path("tracks");
        QDir().mkpath(m_out);
        QDir().mkpath(m_in);
        // No pacing, so writes run at full speed; slots that need time to act in mid-write raise
        // it, and some set it back.
        ImageRecorder::setPacing(0);
    }

    void imageRecorderIsListedLast()
    {
        BurnEngine engine;
        QCOMPARE(engine.init(), qint16(0));
        QVERIFY(engine.DeviceCount() >= 1);
        const QString last = engine.DeviceDescription(qint16(engine.DeviceCount() - 1));
        QVERIFY(last.contains("Image Recorder"));
        // The image recorder's description contains Image Recorder and ends in two spaces.
        QVERIFY(last.endsWith("  "));
        engine.SelectDevice(qint16(engine.DeviceCount() - 1));
        // Selecting it reports driver 10, while an index past the list, such as 99, reports 0 and
        // DiscNotReady answers RecNoDevice.
        QCOMPARE(engine.DetectedDriver(), qint16(10));
        engine.SelectDevice(99);
        QCOMPARE(engine.DetectedDriver(), qint16(0));
        QCOMPARE(engine.DiscNotReady(), qint16(RecNoDevice));
    }

    void writesBinAndCue_data()
    {
        QTest::addColumn<bool>("pause");
        QTest::newRow("pause between tracks") << true;
        QTest::newRow("no pause") << false;
    }

    // Track 1 has its 2-second pregap either way; with the pause, so have
    // the later tracks. A pregap is silence the sheet asks for: the BIN holds
    // the tracks back to back, and each INDEX 01 is its track's place there.
    void writesBinAndCue()
    {
        QFETCH(bool, pause);
        // makeWav returns the audio bytes it wrote, which the BIN must hold unchanged; 55125, 589
        // and 700 frames each end part way through a sector.
        const QByteArray one = makeWav(m_in + "/one.wav", 55125, SF_FORMAT_PCM_16, 44100, 2, 1);
        const QByteArray two = makeWav(m_in + "/two.wav", 589, SF_FORMAT_PCM_16, 44100, 2, 2);
        const QByteArray three = makeWav(m_in + "/three.wav", 700, SF_FORMAT_PCM_16, 44100, 2, 3);
        BurnEngine engine;
        prepare(engine, "Prueba 1");
        engine.SetTrackPause(pause);
        // In the sheet the title comes out as Latin-1 with its double quotes turned into single
        // ones.
        engine.SetTrackText(QString::fromUtf8("Canción \"uno\""), "Grupo");
        QCOMPARE(engine.AddAudioTrack(m_in + "/one.wav", 0), qint16(0));
        QCOMPARE(engine.AddAudioTrack(m_in + "/two.wav", 0), qint16(0));
        QCOMPARE(engine.AddAudioTrack(m_in + "/three.wav", 0), qint16(0));
        const Run run = write(engine);
        QVERIFY(run.ok);
        // With finishing on, lead-out and fixating follow the last track.
        QCOMPARE(run.events, QStringList({"LeadIn", "Track 1", "Track 2", "Track 3", "LeadOut", "Fixating"}));
        QCOMPARE(entries(m_out), QStringList({"Prueba 1.bin", "Prueba 1.cue"}));
        const QByteArray bin = readAll(m_out + "/Prueba 1.bin");
        QCOMPARE(bin, padded(one) + padded(two) + padded(three));
        // 55125 frames are 94 sectors (93.75 rounded up): track 2 starts at
        // 00:01:19 of the BIN, track 3 two sectors later (589 frames).
        QCOMPARE(padded(one).size(), 94 * CdSectorBytes);
        QCOMPARE((padded(one) + padded(two)).size(), 96 * CdSectorBytes);
        // Tracks 2 and 3 get a PREGAP line only with the pause, while track 1 has one in both
        // rows.
        const QByteArray gap = pause ? "    PREGAP 00:02:00\n" : "";
        const QByteArray cue = QByteArray("TITLE \"Prueba 1\"\n"
                                          "FILE \"Prueba 1.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n"
                                          "    TITLE \"Canci\xf3n 'uno'\"\n"
                                          "    PERFORMER \"Grupo\"\n"
                                          "    PREGAP 00:02:00\n"
                                          "    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n")
            + gap + "    INDEX 01 00:01:19\n" + "  TRACK 03 AUDIO\n" + gap + "    INDEX 01 00:01:21\n";
        QCOMPARE(readAll(m_out + "/Prueba 1.cue"), cue);
    }

    void percentOnlyOnWholeChange()
    {
        // Three seconds of audio, long enough for many progress steps.
        makeWav(m_in + "/long.wav", 44100 * 3);
        BurnEngine engine;
        prepare(engine, "P");
        QCOMPARE(engine.AddAudioTrack(m_in + "/long.wav", 0), qint16(0));
        const Run run = write(engine);
        QVERIFY(run.ok);
        // A sequence rising strictly from 0 to 100 has at most 101 values, so a percent is sent
        // only when its whole number changes.
        QVERIFY(run.percents.size() <= 101);
        QCOMPARE(run.percents.first(), 0);
        QCOMPARE(run.percents.last(), 100);
        for (int i = 1; i < run.percents.size(); ++i)
            QVERIFY(run.percents.at(i) > run.percents.at(i - 1));
    }

    void neverOverwrites_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        // If either file of a pair is taken, both move to the next free number: Mix.bin taken
        // gives Mix (2), and Mix.bin plus Mix (2).cue taken gives Mix (3).
        QTest::newRow("bin taken") << QStringList{"Mix.bin"} << "Mix (2)";
        QTest::newRow("cue taken") << QStringList{"Mix.cue"} << "Mix (2)";
        QTest::newRow("two taken") << QStringList{"Mix.bin", "Mix (2).cue"} << "Mix (3)";
    }

    void neverOverwrites()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        for (const QString &name : existing) {
            QFile file(m_out + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        makeWav(m_in + "/a.wav", 1000);
        BurnEngine engine;
        prepare(engine, "Mix");
        QCOMPARE(engine.AddAudioTrack(m_in + "/a.wav", 0), qint16(0));
        QVERIFY(write(engine).ok);
        // The files already there keep their content.
        for (const QString &name : existing)
            QCOMPARE(readAll(m_out + "/" + name), QByteArray("keep"));
        QVERIFY(QFile::exists(m_out + "/" + expected + ".bin"));
        // The new CUE's FILE line names the renamed BIN.
        QVERIFY(readAll(m_out + "/" + expected + ".cue").contains("FILE \"" + expected.toUtf8() + ".bin\""));
        // Exactly one new BIN and one new CUE, with no temporary file left.
        QCOMPARE(entries(m_out).size(), existing.size() + 2);
    }

    void testWriteCreatesNothing()
    {
        makeWav(m_in + "/a.wav", 30000);
        BurnEngine engine;
        // A test write with finishing off.
        prepare(engine, "T", true, false);
        QCOMPARE(engine.AddAudioTrack(m_in + "/a.wav", 0), qint16(0));
        const Run run = write(engine);
        QVERIFY(run.ok);
        // No lead-out or fixating follows, yet progress still reaches 100, and no file, hidden or
        // not, is left.
        QCOMPARE(run.events, QStringList({"LeadIn", "Track 1"}));
        QVERIFY(run.percents.contains(100));
        QVERIFY(entries(m_out).isEmpty());
    }

    void cancelLeavesNothing()
    {
        makeWav(m_in + "/a.wav", 44100 * 2);
        // Slower pacing keeps the write running long enough for the abort to land in its middle.
        ImageRecorder::setPacing(2000);
        BurnEngine engine;
        prepare(engine, "C");
        QCOMPARE(engine.AddAudioTrack(m_in + "/a.wav", 0), qint16(0));
        // Aborts from inside the Percent handler, on the first progress event and on any later
        // one.
        const Run run = write(engine, [](BurnEngine &e, const QString &event) {
            if (event == "Percent")
                e.AbortWrite();
        });
        QVERIFY(!run.ok);
        QVERIFY(run.events.contains("UserStop"));
        QVERIFY(!run.events.contains("Fixating"));
        QVERIFY(entries(m_out).isEmpty());
    }

    void writesAppendToOneImage()
    {
        const QByteArray one = makeWav(m_in + "/1.wav", 700, SF_FORMAT_PCM_16, 44100, 2, 3);
        const QByteArray two = makeWav(m_in + "/2.wav", 900, SF_FORMAT_PCM_16, 44100, 2, 4);
        BurnEngine engine;
        // Finishing is off, so the first write leaves its image unfinished.
        prepare(engine, "Append", false, false);
        QCOMPARE(engine.AddAudioTrack(m_in + "/1.wav", 0), qint16(0));
        QCOMPARE(write(engine).events, QStringList({"LeadIn", "Track 1"}));
        // An unfinished image is a single hidden file whose name starts with '.'.
        QVERIFY(entries(m_out).size() == 1 && entries(m_out).first().startsWith('.'));
        engine.ResetJob();
        engine.setFinishSwitch1(true);
        engine.setFinishSwitch2(true);
        // The second write continues the same image: its track is numbered 2 and the BIN holds
        // both tracks.
        QCOMPARE(engine.AddAudioTrack(m_in + "/2.wav", 0), qint16(0));
        const Run run = write(engine);
        QVERIFY(run.ok);
        QCOMPARE(run.events, QStringList({"LeadIn", "Track 2", "LeadOut", "Fixating"}));
        QCOMPARE(entries(m_out), QStringList({"Append.bin", "Append.cue"}));
        QCOMPARE(readAll(m_out + "/Append.bin"), padded(one) + padded(two));
        // The first track is 700 frames, which is two sectors, so track 2's INDEX 01 is at
        // 00:00:02.
        QVERIFY(
            readAll(m_out + "/Append.cue").contains("TRACK 02 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 00:00:02\n"));
    }

    void discNotReadyStartsANewDisc()
    {
        makeWav(m_in + "/1.wav", 700);
        const QByteArray two = makeWav(m_in + "/2.wav", 900, SF_FORMAT_PCM_16, 44100, 2, 5);
        BurnEngine engine;
        prepare(engine, "New", false, false);
        QCOMPARE(engine.AddAudioTrack(m_in + "/1.wav", 0), qint16(0));
        QVERIFY(write(engine).ok);
        // Asking whether the disc is ready after an unfinished write drops that hidden image.
        QCOMPARE(engine.DiscNotReady(), qint16(0));
        QVERIFY(entries(m_out).isEmpty());
        engine.setFinishSwitch1(true);
        engine.setFinishSwitch2(true);
        QCOMPARE(engine.AddAudioTrack(m_in + "/2.wav", 0), qint16(0));
        const Run run = write(engine);
        // The next write begins a new disc at Track 1, and its BIN holds only the second file.
        QVERIFY(run.events.contains("Track 1"));
        QCOMPARE(readAll(m_out + "/New.bin"), padded(two));
    }

    void refusesWrongAudio_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        // Only 16-bit stereo PCM at 44100 Hz is accepted, and each row changes one of these.
        QTest::newRow("8-bit") << int(SF_FORMAT_PCM_U8) << 44100 << 2;
        QTest::newRow("mono") << int(SF_FORMAT_PCM_16) << 44100 << 1;
        QTest::newRow("48 kHz") << int(SF_FORMAT_PCM_16) << 48000 << 2;
        QTest::newRow("24-bit") << int(SF_FORMAT_PCM_24) << 44100 << 2;
    }

    void refusesWrongAudio()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        makeWav(m_in + "/w.wav", 4410, format, rate, channels);
        BurnEngine engine;
        prepare(engine, "W");
        QCOMPARE(engine.AddAudioTrack(m_in + "/w.wav", 0), qint16(RecWrongFormat));
        // A refused file is not queued, so nothing is left to write.
        QCOMPARE(engine.WriteTracks(), qint16(RecNoTracks));
    }

    void refusesBrokenFiles()
    {
        makeWav(m_in + "/full.wav", 44100);
        QFile full(m_in + "/full.wav");
        QVERIFY(full.open(QIODevice::ReadOnly));
        QFile cut(m_in + "/cut.wav");
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Copies only the first half of the file's bytes, cutting its audio short.
        cut.write(full.read(full.size() / 2));
        cut.close();
        // A WAV of zero frames.
        makeWav(m_in + "/empty.wav", 0);
        BurnEngine engine;
        prepare(engine, "B");
        QCOMPARE(engine.AddAudioTrack(m_in + "/cut.wav", 0), qint16(RecTruncated));
        QCOMPARE(engine.AddAudioTrack(m_in + "/empty.wav", 0), qint16(RecEmptyTrack));
        QCOMPARE(engine.AddAudioTrack(m_in + "/missing.wav", 0), qint16(RecCannotOpen));
        // The spinningWav fixture is refused like a file that cannot be opened.
        QVERIFY(audiofixtures::writeFile(m_in + "/spin.wav", audiofixtures::spinningWav()));
        QCOMPARE(engine.AddAudioTrack(m_in + "/spin.wav", 0), qint16(RecCannotOpen));
    }

    void hundredthTrackIsRefused()
    {
        makeWav(m_in + "/t.wav", 10);
        BurnEngine engine;
        prepare(engine, "Many");
        // 99 tracks, the same file each time, all fit.
        for (int i = 0; i < 99; ++i)
            QCOMPARE(engine.AddAudioTrack(m_in + "/t.wav", 0), qint16(0));
        QCOMPARE(engine.AddAudioTrack(m_in + "/t.wav", 0), qint16(RecTooManyTracks));
    }

    // clang-format off
    void namesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // Slashes become underscores and a leading dot is replaced too, so ../../x/evil stays one
        // file inside the folder.
        QTest::newRow("slashes") << "../../x/evil" << "_._.._x_evil.bin";
        QTest::newRow("dots") << ".." << "_..bin";
        QTest::newRow("control") << QString("a\nb\tc") << "a_b_c.bin";
        // An empty name falls back to CD, and a leading colon is kept as it is.
        QTest::newRow("empty") << "" << "CD.bin";
        QTest::newRow("resource prefix") << ":x" << ":x.bin";
        // Cut to 200 bytes between whole characters, never inside an emoji.
        const QString long197 = "a" + QString(98, QChar(0xF1));
        QTest::newRow("cut before emoji") << long197 + QString::fromUtf8("😀😀😀") << long197 + ".bin";
    }
    // clang-format on

    void namesStayInTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        makeWav(m_in + "/t.wav", 10);
        BurnEngine engine;
        prepare(engine, name);
        QCOMPARE(engine.AddAudioTrack(m_in + "/t.wav", 0), qint16(0));
        QVERIFY(write(engine).ok);
        QVERIFY(entries(m_out).contains(file));
        // The environment root must hold no files, so nothing was written outside the data folder.
        QCOMPARE(entries(m_env->root()), QStringList());
    }

    // A file system that fills up: the size limit makes writes fail the way
    // a full disk does, and nothing is left behind.
    void fullDiskFailsTheWrite()
    {
        makeWav(m_in + "/a.wav", 44100 * 2);
        BurnEngine engine;
        prepare(engine, "Full");
        QCOMPARE(engine.AddAudioTrack(m_in + "/a.wav", 0), qint16(0));
        struct rlimit previous;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // SIGXFSZ is ignored, so going past the size limit makes the write fail with an error
        // instead of ending the process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = previous;
        // 100000 bytes is well below the audio of a 2-second track: 88200 frames of 4 bytes are
        // 352800 bytes.
        small.rlim_cur = 100000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const Run run = write(engine);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!run.ok);
        QVERIFY(run.events.contains("Failure"));
        QVERIFY(!run.events.contains("Fixating"));
        QVERIFY(entries(m_out).isEmpty());
    }

    // Each track written is read back: a track that agrees passes, a byte
    // changed in the image is found at its frame.
    void verifyReadsTracksBack()
    {
        makeWav(m_in + "/one.wav", 55125, SF_FORMAT_PCM_16, 44100, 2, 1);
        makeWav(m_in + "/two.wav", 589, SF_FORMAT_PCM_16, 44100, 2, 2);
        BurnEngine engine;
        prepare(engine, "Comprobada");
        QCOMPARE(engine.AddAudioTrack(m_in + "/one.wav", 0), qint16(0));
        QCOMPARE(engine.AddAudioTrack(m_in + "/two.wav", 0), qint16(0));
        QVERIFY(write(engine).ok);
        QFile bin(m_out + "/Comprobada.bin");
        QVERIFY(bin.open(QIODevice::ReadWrite));
        // An empty result means the track reads back in agreement; the third argument is the
        // sector where the track starts, 0 for track 1 and 94 for track 2.
        QCOMPARE(VerifyTrackReadBack(m_in + "/one.wav", 55125, 0, ImageSectorReader(bin.handle()), 0), QString());
        QCOMPARE(VerifyTrackReadBack(m_in + "/two.wav", 589, 94, ImageSectorReader(bin.handle()), 0), QString());
        // Track 2 starts at sector 94; its frame 300 is 1200 bytes further.
        QVERIFY(bin.seek(94 * CdSectorBytes + 300 * CdBytesPerFrame + 1));
        // Overwrites one byte of frame 300.
        QVERIFY(bin.putChar('\x7f'));
        // Flushed so the change is in the file before it is read through the handle.
        QVERIFY(bin.flush());
        QCOMPARE(VerifyTrackReadBack(m_in + "/two.wav", 589, 94, ImageSectorReader(bin.handle()), 0),
                 QStringLiteral("frame 300 differs"));
        // Claiming 600 frames for a 589-frame track gives a message containing ends at frame.
        QVERIFY(VerifyTrackReadBack(m_in + "/two.wav", 600, 94, ImageSectorReader(bin.handle()), 0)
                    .contains("ends at frame"));
    }

    // A track whose audio no longer agrees with what went into the image
    // fails the write with a message naming the track, and leaves no image.
    void verifyFailureFailsTheWrite()
    {
        // 40 sectors of audio.
        makeWav(m_in + "/one.wav", 588 * 40, SF_FORMAT_PCM_16, 44100, 2, 1);
        BurnEngine engine;
        prepare(engine, "Distinta");
        QCOMPARE(engine.AddAudioTrack(m_in + "/one.wav", 0), qint16(0));
        // Slow pacing lets the source change while the write is still going.
        ImageRecorder::setPacing(5000);
        QString failure;
        connect(&engine, &RecordingEngine::Failure, this, [&](int code, const QString &text) {
            // Only the read-back failure code is kept.
            if (code == RecVerifyFailed)
                failure = text;
        });
        bool changed = false;
        connect(&engine, &RecordingEngine::Percent, this, [&](int percent) {
            // A quarter is in the image: the audio it came from changes.
            if (percent < 25 || changed)
                return;
            changed = true;
            QFile source(m_in + "/one.wav");
            QVERIFY(source.open(QIODevice::ReadWrite));
            // Offset 44 is where a canonical WAV header ends, so a sector's worth of bytes
            // overwrites the start of the audio, which is already in the image at 25 %.
            QVERIFY(source.seek(44));
            QVERIFY(source.write(QByteArray(CdSectorBytes, '\x55')) == CdSectorBytes);
        });
        const Run run = write(engine);
        // Pacing is put back for the slots that follow.
        ImageRecorder::setPacing(0);
        QVERIFY(changed);
        QVERIFY(!run.ok);
        // The message starts with text 8142 filled in with the track number, followed by the
        // source path.
        QVERIFY2(failure.startsWith(LoadText(8142).arg(1) + m_in + "/one.wav"), qPrintable(failure));
        QCOMPARE(entries(m_out), QStringList());
    }

    void traceFileIsPrivateAndFollowsNoLink()
    {
        BurnEngine engine;
        // A trace level of 120 makes init write the burner log.
        engine.setTraceLevel(120);
        engine.init();
        const QString log = BurnerLogPath();
        // With no drives found, the image recorder is the only device.
        QVERIFY(readAll(log).contains("init: 0 drives, 1 devices"));
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(log).constData(), &status), 0);
        // The log is readable and writable by its owner only.
        QCOMPARE(int(status.st_mode & 0777), 0600);

        QFile::remove(log);
        const QString target = m_env->path("victim");
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("safe");
        victim.close();
        // The log path is now a symbolic link to another file, and init must not write through it.
        QVERIFY(QFile::link(target, log));
        engine.init();
        QCOMPARE(readAll(target), QByteArray("safe"));
    }
};

// No GUI application is needed, but an event loop is, for the spies' waits.
QTEST_GUILESS_MAIN(tst_ImageRecorder)
#include "tst_imagerecorder.moc"
