// The burn command over the CD pane's image and the burn wizard's selection,
// written by the image recorder: what the end of a write shows, asks and
// saves, the logo while burning, and whole burns checked byte for byte.
#include "../cdimages/cdtestlibrary.h"
#include "audiofixtures.h"
#include "burnfixtures.h"
#include "wavmaker.h"

#include "audio/mediaengines.h"
#include "audio/playback.h"
#include "audio/preparation.h"
#include "burning/burncd.h"
#include "burning/burnjob.h"
#include "burning/burnstate.h"
#include "burning/cdaudio.h"
#include "burning/imagerecorder.h"
#include "burning/recordingengine.h"
#include "cdimages/cdimageservice.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "library/librarydates.h"
#include "ui/burning/burncommand.h"
#include "ui/burning/burnprogresswindow.h"
#include "ui/burning/burnwizard.h"
#include "ui/core/inputdialog.h"
#include "ui/core/modalwindow.h"
#include "ui/platform/screenshots.h"

#include <QDate>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>

namespace {

// Outcome picks how the completion test ends a write: left to finish, broken by cutting its track
// file, or stopped with Cancel. Target picks what is burned: the current CD through burnCD, the
// archived "Mix" image through burnCD, or the wizard's selection through cmdBrenn_Click.
enum Outcome { Written, Failed, Cancelled };
enum Target { CurrentCD, ArchivedImage, Wizard };

// Typed by the name prompt and put into the wizard's disc name field, so a stored burn shows up in
// dataPath as "Prueba 1.bin" and "Prueba 1.cue".
const QString DiscName = QStringLiteral("Prueba 1");

// Pads with zero bytes up to a whole number of CdSectorBytes sectors, as each track is laid into
// the BIN. A size of CdSectorBytes + 1 gets CdSectorBytes - 1 zeros; an exact multiple, empty data
// included, comes back unchanged.
QByteArray padded(QByteArray data)
{
    if (const qsizetype rest = data.size() % CdSectorBytes)
        data.append(QByteArray(CdSectorBytes - rest, '\0'));
    return data;
}

// Gives an empty array when the file cannot be opened, so a missing BIN or CUE fails the byte
// comparison instead of aborting the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The CD-format samples of a WAV file, as a disc image holds them.
} // namespace

// Each test gets a fresh CDTestLibrary and main window from init, starts a burn and waits for
// every burn job with burnfixtures::waitForBurnJobs. It then checks the message boxes the test
// environment recorded, the files in dataPath and the CDProf rows.
class tst_BurnCD : public QObject {
    Q_OBJECT

    std::unique_ptr<CDTestLibrary> m_lib;
    // Receives the screenshots only when QUILLORA_SHOTS is not already set in the environment.
    QTemporaryDir m_shots;
    QString m_data;
    // CDBurnedFlag as the name prompt saw it. The prompt opens only for a burned current CD, so
    // this stays false when no prompt came.
    bool m_flagAtPrompt = false;
    QString m_nameTyped; // the answer to the name prompt after a burn

    // Sorted by name and including hidden files, so a leftover temporary or dot file makes the
    // list differ from the expected pair.
    QStringList dataFiles() const { return QDir(m_data).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Gives the message box texts in the order they were shown, to compare with LoadText of the
    // expected message numbers.
    QStringList texts() const
    {
        QStringList shown;
        for (const MessageBoxCall &call : m_lib->env.boxes)
            shown << call.text;
        return shown;
    }
    // Reads the "Date" column of the CDProf row as text, or an empty string when no row matches,
    // for comparison with LibraryDateText of today.
    static QString storedDate(qint32 cdNr)
    {
        QSqlQuery query(HitDB());
        query.prepare(QStringLiteral("SELECT \"Date\" FROM CDProf WHERE Nr=?"));
        query.addBindValue(cdNr);
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }
    // Compared with StoredTrue for a stored burn and with 0 otherwise.
    static qint32 burned(qint32 cdNr)
    {
        return CDTestLibrary::scalar(QStringLiteral("SELECT Burned FROM CDProf WHERE Nr=?"), {cdNr});
    }
    // The logo counts as running only while the main window has a LogoMovie and that movie is in
    // the Running state.
    bool logoRuns() const { return m_lib->main->LogoMovie && m_lib->main->LogoMovie->state() == QMovie::Running; }

private Q_SLOTS:
    // Loads the engines once for the whole run and requires Burner()->init() to return 0. The
    // screenshot recorder then writes into QUILLORA_SHOTS, whose frmBurning pictures
    // burnsTheCurrentCD counts.
    void initTestCase()
    {
        LoadEngines();
        QCOMPARE(Burner()->init(), qint16(0));
        if (!qEnvironmentVariableIsSet("QUILLORA_SHOTS"))
            qputenv("QUILLORA_SHOTS", m_shots.path().toUtf8());
        installScreenshotRecorder();
    }

    void init()
    {
        // Replaces the previous library, so each test starts from its own database and home
        // folder.
        m_lib = std::make_unique<CDTestLibrary>();
        // A main window that has its logo.
        QVERIFY(QFile::copy(QStringLiteral(QUILLORA_FIXTURES "/logo.gif"), m_lib->env.home() + "/logo.avi"));
        setMainWindow(nullptr);
        m_lib->main = std::make_unique<frmMain>();
        setMainWindow(m_lib->main.get());
        QVERIFY(m_lib->main->LogoMovie);
        LoadCDCombo();

        // The recorder leaves its BIN and CUE files here. The folder is created empty so dataFiles
        // lists only what the burn wrote.
        m_data = m_lib->env.path("data");
        QDir().mkpath(m_data);
        settings().dataPath = m_data;
        settings().tempPath = m_lib->env.path("tmp");
        settings().PreConvertAll = true;
        // Picks the last device the burner reports.
        settings().BrennerIndex = qint16(Burner()->DeviceCount() - 1);
        settings().TreiberIndex = 10;
        // Resets the shared burn job state, so BurnTestMode, BurnInProgress and TempFiles cannot
        // carry over from an earlier test.
        burnJob() = BurnJobState();
        // No pacing: writes run at full speed unless a test slows them so it can act in the
        // middle.
        ImageRecorder::setPacing(0);
        m_flagAtPrompt = false;
        m_nameTyped = DiscName;
        // A burned current CD asks for its name.
        setModalResponder([this](QWidget *window) {
            auto *dialog = qobject_cast<frmInput *>(window);
            m_flagAtPrompt = cdImageState().CDBurnedFlag;
            dialog->show();
            dialog->txtInput->setText(m_nameTyped);
            dialog->cmdOK->click();
            return dialog->result();
        });
    }

    // Pacing and the responder are global, so they are reset before the library goes, keeping
    // later tests from inheriting them.
    void cleanup()
    {
        ImageRecorder::setPacing(0);
        setModalResponder({});
        m_lib.reset();
    }

    // The end of the write for real and test writes that complete, fail or
    // are cancelled, burning the current CD, an archived image (which has a
    // twin of the same name) or the wizard's selection.
    void completion_data()
    {
        // Each row expects exactly the listed boxes in order. A 4022 entry is matched only as a
        // prefix, because the engine's own error text follows it.
        QTest::addColumn<bool>("test");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<int>>("messages"); // text numbers of the boxes shown
        QTest::addColumn<bool>("saved");          // the burned image is stored as burned
        QTest::addColumn<QStringList>("files");   // what dataPath holds afterwards

        const QStringList none;
        const QStringList image{"Prueba 1.bin", "Prueba 1.cue"};
        const QStringList mix{"Mix.bin", "Mix.cue"};
        // Only a real write that completes stores the image as burned. The wizard's selection
        // writes the same files but records no burn. Every test write answers "No" to the real
        // write, so nothing remains.
        QTest::newRow("real, written, current CD")
            << false << int(Written) << int(CurrentCD) << QList<int>{6011} << true << image;
        QTest::newRow("real, written, archived")
            << false << int(Written) << int(ArchivedImage) << QList<int>{6011} << true << mix;
        QTest::newRow("real, written, wizard")
            << false << int(Written) << int(Wizard) << QList<int>{6011} << false << image;
        QTest::newRow("real, failed, current CD")
            << false << int(Failed) << int(CurrentCD) << QList<int>{4022} << false << none;
        QTest::newRow("real, failed, archived")
            << false << int(Failed) << int(ArchivedImage) << QList<int>{4022} << false << none;
        QTest::newRow("real, failed, wizard")
            << false << int(Failed) << int(Wizard) << QList<int>{4022} << false << none;
        QTest::newRow("real, cancelled, current CD")
            << false << int(Cancelled) << int(CurrentCD) << QList<int>{5310} << false << none;
        QTest::newRow("real, cancelled, archived")
            << false << int(Cancelled) << int(ArchivedImage) << QList<int>{5310} << false << none;
        QTest::newRow("real, cancelled, wizard")
            << false << int(Cancelled) << int(Wizard) << QList<int>{5310} << false << none;
        QTest::newRow("test, written, current CD")
            << true << int(Written) << int(CurrentCD) << QList<int>{5323} << false << none;
        QTest::newRow("test, written, archived")
            << true << int(Written) << int(ArchivedImage) << QList<int>{5323} << false << none;
        QTest::newRow("test, written, wizard")
            << true << int(Written) << int(Wizard) << QList<int>{5323} << false << none;
        QTest::newRow("test, failed, current CD")
            << true << int(Failed) << int(CurrentCD) << QList<int>{4022} << false << none;
        QTest::newRow("test, failed, archived")
            << true << int(Failed) << int(ArchivedImage) << QList<int>{4022} << false << none;
        QTest::newRow("test, failed, wizard")
            << true << int(Failed) << int(Wizard) << QList<int>{4022} << false << none;
        QTest::newRow("test, cancelled, current CD")
            << true << int(Cancelled) << int(CurrentCD) << QList<int>{5310} << false << none;
        QTest::newRow("test, cancelled, archived")
            << true << int(Cancelled) << int(ArchivedImage) << QList<int>{5310} << false << none;
        QTest::newRow("test, cancelled, wizard")
            << true << int(Cancelled) << int(Wizard) << QList<int>{5310} << false << none;
    }

    void completion()
    {
        QFETCH(bool, test);
        QFETCH(int, outcome);
        QFETCH(int, target);
        QFETCH(QList<int>, messages);
        QFETCH(bool, saved);
        QFETCH(QStringList, files);

        // 44100 * 2 frames make a 2-second WAV, matching the 2000 ms the library stores for "Uno".
        const QString wav = m_lib->env.path("uno.wav");
        makeWav(wav, 44100 * 2);
        const qint32 file = m_lib->addFile("Uno", 2000, wav);
        const qint32 images = CDTestLibrary::imageCount();
        qint32 mix = 0;
        qint32 twin = 0;
        std::unique_ptr<frmBrennWiz> wizard;
        if (target == CurrentCD) {
            m_lib->addTrack(CurrentCDNr, file, 1);
            m_lib->showImage(CurrentCDNr);
        } else if (target == ArchivedImage) {
            mix = m_lib->addImage("Mix");
            twin = m_lib->addImage("Mix");
            m_lib->addTrack(mix, file, 1);
            m_lib->showImage(mix);
        } else {
            // The wizard burns without the CD pane: every entry of its list is selected through
            // the click handler, and its disc name field is set.
            wizard = std::make_unique<frmBrennWiz>();
            wizard->show();
            wizard->lstBrenner->selectAll();
            wizard->lstBrenner_Click();
            wizard->txtCDName->setText(DiscName);
        }
        burnJob().BurnTestMode = test;
        // A finished test write asks whether to write for real. Answering No ends the job after
        // the test message alone.
        if (test && outcome == Written)
            m_lib->env.answers.enqueue(MsgAnswer::No);
        // Slowed writes give the Percent handler time to break the file or press Cancel before the
        // write completes.
        if (outcome != Written)
            ImageRecorder::setPacing(20000);

        // At the first Percent of the write: the logo runs unless the wizard
        // shows the job; then the track file breaks or the user cancels.
        bool seen = false;
        bool logoWhileWriting = false;
        // Only the first Percent is acted on. It records the logo state, then for a failure cuts
        // the WAV to its 44-byte header, or for a cancel clicks Cancel on the burning form.
        auto link = connect(Burner(), &RecordingEngine::Percent, this, [&] {
            if (seen)
                return;
            seen = true;
            logoWhileWriting = logoRuns();
            if (outcome == Failed)
                QFile::resize(wav, 44); // the header only: the rest of the audio is gone
            else if (outcome == Cancelled)
                BurningForm()->CancelButton->click();
        });
        if (wizard)
            wizard->cmdBrenn_Click();
        else
            burnCD();
        // The burn runs through the event loop. Waiting for all burn jobs also covers a real write
        // started after a test.
        QVERIFY(burnfixtures::waitForBurnJobs());
        // The handler captures locals by reference, so it is disconnected before they go out of
        // scope.
        disconnect(link);

        QVERIFY(seen);
        QCOMPARE(logoWhileWriting, target != Wizard);
        // Whatever the outcome, the logo has stopped once the job is over.
        QVERIFY(!logoRuns());
        const QStringList shown = texts();
        QCOMPARE(shown.size(), messages.size());
        for (int i = 0; i < messages.size(); ++i) {
            if (messages[i] == 4022) {
                // The engine's last message says what went wrong.
                QVERIFY(shown[i].startsWith(LoadText(4022) + "\n" + wav + ": "));
            } else {
                QCOMPARE(shown[i], LoadText(qint16(messages[i])));
            }
        }
        QCOMPARE(dataFiles(), files);
        QCOMPARE(burnJob().BurnTestMode, test);
        // Every ending must clear these global flags, or the next burn would start from a stale
        // state.
        QVERIFY(!cdImageState().CDBurnedFlag);
        QVERIFY(!burnJob().BurnInProgress);
        QVERIFY(!appState().CancelFlag);
        QCOMPARE(GetProgramMode(), qint16(0));
        QVERIFY(!BurningForm()->isVisible());

        const QString today = LibraryDateText(QDate::currentDate());
        if (target == CurrentCD) {
            // The prompt sees CDBurnedFlag set only when a real write completed, and the flag is
            // cleared again once the job ends.
            QCOMPARE(m_flagAtPrompt, saved);
            // A stored burn does four things: it moves the current CD's track to a new image named
            // DiscName, adds exactly one image, leaves the current CD empty, and marks only the
            // new image burned, with today's date.
            const qint32 archived = CDTestLibrary::imageNr(DiscName);
            QCOMPARE(archived > 0, saved);
            QCOMPARE(CDTestLibrary::imageCount(), images + (saved ? 1 : 0));
            QCOMPARE(CDTestLibrary::tracks(CurrentCDNr).isEmpty(), saved);
            if (saved) {
                QCOMPARE(burned(archived), StoredTrue);
                QCOMPARE(storedDate(archived), today);
                QCOMPARE(burned(CurrentCDNr), 0);
            }
        } else if (target == ArchivedImage) {
            // The archived image itself is marked and dated. Its same-named twin stays at 0, and
            // the image keeps its one track.
            QCOMPARE(burned(mix), saved ? StoredTrue : 0);
            QCOMPARE(storedDate(mix) == today, saved);
            QCOMPARE(burned(twin), 0);
            QCOMPARE(CDTestLibrary::tracks(mix).size(), 1);
        } else {
            // A wizard burn adds no image and marks no CDProf row as burned.
            QCOMPARE(CDTestLibrary::imageCount(), images);
            QCOMPARE(CDTestLibrary::scalar("SELECT count(*) FROM CDProf WHERE Burned<>0"), 0);
        }
    }

    // A 1.25-second WAV and an MP3 to normalize on the current CD, burned and
    // saved as "Prueba 1": the image holds exactly the prepared audio, the CD
    // is archived as burned, and no temporary WAV is left.
    void burnsTheCurrentCD_data()
    {
        QTest::addColumn<bool>("preConvertAll");
        QTest::addColumn<bool>("testFirst"); // a test write, then "Yes" to the real one
        QTest::addColumn<bool>("cancel");    // cancelled while writing
        QTest::addColumn<bool>("pause");     // the CD's pause between tracks
        QTest::newRow("convert before") << true << false << false << true;
        QTest::newRow("convert before, no pause") << true << false << false << false;
        QTest::newRow("convert during") << false << false << false << true;
        QTest::newRow("convert during, no pause") << false << false << false << false;
        QTest::newRow("test write, then the real one") << true << true << false << false;
        QTest::newRow("test write converting during") << false << true << false << true;
        QTest::newRow("cancelled") << true << false << true << true;
        QTest::newRow("cancelled converting during") << false << false << true << false;
    }

    void burnsTheCurrentCD()
    {
        QFETCH(bool, preConvertAll);
        QFETCH(bool, testFirst);
        QFETCH(bool, cancel);
        QFETCH(bool, pause);
        const QString temp = settings().tempPath;
        const QString mp3 = QStringLiteral(QUILLORA_FIXTURES) + "/cbr128.mp3";
        // 55125 frames at 44100 Hz give the 1.25 seconds stored as 1250 ms.
        const QByteArray wavData = makeWav(m_lib->env.path("uno.wav"), 55125);
        // The expected MP3 audio is made the same way the burn prepares it, converted and then
        // normalized. The intermediate files are removed so the temporary folder check counts only
        // the burn's leftovers.
        const QString converted = CorrectSoundFormat(mp3, 2, QString());
        QVERIFY(!converted.isEmpty());
        const QString normalized = NormalizeSound(converted);
        QVERIFY(!normalized.isEmpty());
        const QByteArray mp3Data = audiofixtures::cdSamples(normalized);
        QVERIFY(!mp3Data.isEmpty());
        QVERIFY(QFile::remove(converted) && QFile::remove(normalized));
        // Track time in ms from the prepared bytes, at four bytes per 16-bit stereo frame and
        // 44100 frames a second. For example, 176,400 bytes give 1000 ms.
        const qint32 mp3Time = qint32(mp3Data.size() / 4 * 1000 / 44100);

        m_lib->addTrack(CurrentCDNr, m_lib->addFile("Uno", 1250, m_lib->env.path("uno.wav")), 1);
        m_lib->addTrack(CurrentCDNr, m_lib->addFile("Dos", mp3Time, mp3), 2, true);
        // The CD's options carry the pause between tracks and Peak leveling. The pause decides
        // only whether the second track gets a PREGAP line.
        QVERIFY(cdImageService().setOptions(CurrentCDNr, {pause, LevelMode::Peak}));
        m_lib->showImage(CurrentCDNr);
        const qint32 images = CDTestLibrary::imageCount();
        settings().PreConvertAll = preConvertAll;
        burnJob().BurnTestMode = testFirst;
        // Counts the frmBurning pictures already in the folder, so the check after the burn sees
        // only this burn's.
        const qsizetype shotsBefore =
            QDir(qEnvironmentVariable("QUILLORA_SHOTS")).entryList({"frmBurning*.png"}).size();

        bool clicked = false;
        QMetaObject::Connection link;
        // A slowed write, with Cancel clicked once at the first Percent.
        if (cancel) {
            ImageRecorder::setPacing(20000);
            link = connect(Burner(), &RecordingEngine::Percent, this, [&] {
                if (!clicked) {
                    clicked = true;
                    BurningForm()->CancelButton->click();
                }
            });
        }
        burnCD();
        QVERIFY(burnfixtures::waitForBurnJobs());
        disconnect(link);
        // Temporary WAVs from converting and normalizing must be gone in every row, the cancelled
        // ones included.
        QCOMPARE(QDir(temp).entryList({"*.wav", "*.WAV"}, QDir::Files), QStringList());
        QVERIFY(burnJob().TempFiles.isEmpty());
        // The window stays up for the real write after a test: one picture.
        QCOMPARE(QDir(qEnvironmentVariable("QUILLORA_SHOTS")).entryList({"frmBurning*.png"}).size(), shotsBefore + 1);

        // A cancelled burn shows only 5310. It writes no files and leaves the current CD, its two
        // tracks and the image count as they were.
        if (cancel) {
            QVERIFY(clicked);
            QCOMPARE(texts(), QStringList{LoadText(5310)});
            QCOMPARE(dataFiles(), QStringList());
            QCOMPARE(CDTestLibrary::imageCount(), images);
            QCOMPARE(CDTestLibrary::tracks(CurrentCDNr).size(), 2);
            return;
        }
        QCOMPARE(texts(), testFirst ? QStringList({LoadText(5323), LoadText(6011)}) : QStringList{LoadText(6011)});
        QCOMPARE(dataFiles(), QStringList({"Prueba 1.bin", "Prueba 1.cue"}));
        // The pause is silence the sheet asks for, not part of the BIN.
        QCOMPARE(readAll(m_data + "/Prueba 1.bin"), padded(wavData) + padded(mp3Data));
        // Track 2's INDEX is its offset in the BIN. The 1.25 s of track one is 93.75 sectors of
        // 1/75 s, padded to 94 sectors, which is 1 second and 19 frames: 00:01:19. The PREGAP adds
        // silence without moving that offset.
        QCOMPARE(readAll(m_data + "/Prueba 1.cue"),
                 QByteArray("TITLE \"Prueba 1\"\n"
                            "FILE \"Prueba 1.bin\" BINARY\n"
                            "  TRACK 01 AUDIO\n"
                            "    TITLE \"Uno\"\n"
                            "    PERFORMER \"Artista\"\n"
                            "    PREGAP 00:02:00\n"
                            "    INDEX 01 00:00:00\n"
                            "  TRACK 02 AUDIO\n"
                            "    TITLE \"Dos\"\n"
                            "    PERFORMER \"Artista\"\n")
                     + (pause ? "    PREGAP 00:02:00\n" : "") + "    INDEX 01 00:01:19\n");
        // The stored CD gets a higher Nr than the current CD, both tracks, the pause option and a
        // burned mark with today's date. The current CD is emptied to zero time, and test mode is
        // off again.
        const qint32 archived = CDTestLibrary::imageNr(DiscName);
        QVERIFY(archived > CurrentCDNr);
        QCOMPARE(burned(archived), StoredTrue);
        QCOMPARE(storedDate(archived), LibraryDateText(QDate::currentDate()));
        QCOMPARE(CDTestLibrary::tracks(archived).size(), 2);
        QCOMPARE(cdImageService().options(archived).trackPause, pause);
        QVERIFY(CDTestLibrary::tracks(CurrentCDNr).isEmpty());
        QCOMPARE(CDTestLibrary::imageTime(CurrentCDNr), 0);
        QVERIFY(!burnJob().BurnTestMode);
    }

    // The burn job levels the CD's marked tracks as the CD pane chose.
    void burnTakesTheImagesLevel()
    {
        makeWav(m_lib->env.path("uno.wav"), 55125);
        m_lib->addTrack(CurrentCDNr, m_lib->addFile("Uno", 1250, m_lib->env.path("uno.wav")), 1);
        QVERIFY(cdImageService().setOptions(CurrentCDNr, {true, LevelMode::Album}));
        m_lib->showImage(CurrentCDNr);
        burnCD();
        // The job exists as soon as burnCD returns, so its level mode is read before waiting. It
        // must be the CD's Album option, not a default.
        QVERIFY(currentBurnJob());
        QCOMPARE(currentBurnJob()->levelMode(), LevelMode::Album);
        QVERIFY(burnfixtures::waitForBurnJobs());
        QCOMPARE(dataFiles(), QStringList({"Prueba 1.bin", "Prueba 1.cue"}));
    }

    // The disc image takes the name the burned CD was stored under (blanks
    // trimmed); a refused name (the current CD's own, 5365) stores nothing,
    // so the image keeps its name.
    void burnedCurrentCDNamed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("imageName");
        // The blanks are trimmed, so the name equals DiscName and the image is stored under it.
        QTest::newRow("blanks around") << "  Prueba 1  " << QStringList{LoadText(6011)} << DiscName;
        // Typing LoadText(2026) is refused with 5365 after 6011, and the BIN and CUE keep that
        // name.
        QTest::newRow("refused") << LoadText(2026) << QStringList{LoadText(6011), LoadText(5365)} << LoadText(2026);
    }

    void burnedCurrentCDNamed()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, imageName);
        makeWav(m_lib->env.path("uno.wav"), 44100);
        m_lib->addTrack(CurrentCDNr, m_lib->addFile("Uno", 1000, m_lib->env.path("uno.wav")), 1);
        m_lib->showImage(CurrentCDNr);
        m_nameTyped = typed;
        burnCD();
        QVERIFY(burnfixtures::waitForBurnJobs());
        QCOMPARE(texts(), messages);
        QCOMPARE(dataFiles(), QStringList({imageName + ".bin", imageName + ".cue"}));
        // Saved exactly when the files took DiscName. In that case the current CD is emptied and a
        // new image with a higher Nr exists.
        const bool saved = imageName == DiscName;
        QCOMPARE(CDTestLibrary::tracks(CurrentCDNr).isEmpty(), saved);
        QCOMPARE(CDTestLibrary::imageNr(DiscName) > CurrentCDNr, saved);
    }

    // Converting during the burn, a track that fails after the first one was
    // written leaves no part of the image behind.
    void failingBetweenWritesLeavesNoImage()
    {
        // Converting during the burn writes track one before track two is prepared, so the missing
        // file fails only after a completed first write.
        settings().PreConvertAll = false;
        makeWav(m_lib->env.path("uno.wav"), 44100);
        m_lib->addTrack(CurrentCDNr, m_lib->addFile("Uno", 1000, m_lib->env.path("uno.wav")), 1);
        m_lib->addTrack(CurrentCDNr, m_lib->addFile("Dos", 1000, m_lib->env.path("missing.wav")), 2);
        m_lib->showImage(CurrentCDNr);
        bool firstWritten = false;
        // Keeps the ok of each BurningProcessComplete. The test needs the last reported result to
        // be true, showing track one was written.
        auto link =
            connect(Burner(), &RecordingEngine::BurningProcessComplete, this, [&](bool ok) { firstWritten = ok; });
        burnCD();
        QVERIFY(burnfixtures::waitForBurnJobs());
        disconnect(link);
        QVERIFY(firstWritten);
        // Only the missing-file message appears, with no 6011. No BIN or CUE remain, and the
        // current CD keeps both tracks.
        QCOMPARE(texts(), QStringList{LoadText(4077) + m_lib->env.path("missing.wav") + LoadText(4078)});
        QCOMPARE(dataFiles(), QStringList());
        QCOMPARE(CDTestLibrary::tracks(CurrentCDNr).size(), 2);
    }
};

QTEST_MAIN(tst_BurnCD)
#include "tst_burncd.moc"
