// Preparing tracks for a CD: suitability, lengths, conversion into CD-format
// WAV files, normalization, and the conversion window with its Cancel.
#include "audiofixtures.h"
#include "audiowindowfixture.h"

#include "audio/mediaengines.h"
#include "audio/mp3play.h"
#include "audio/playback.h"
#include "audio/preparation.h"
#include "audio/preparationfolder.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/texts.h"
#include "library/addsoundfile.h"
#include "library/hitcollection.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "ui/audio/mp3towavwindow.h"
#include "ui/mainwindow/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace audiofixtures;

namespace {
// Reads a whole file, or yields an empty array when it cannot be opened, so a vanished or
// never-written file compares as empty instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a RIFF file from one fmt chunk and one data chunk of the given byte count filled with
// 0x02; sub goes straight to fmtBody, and the rows that pass a nonzero sub are the ones named
// extensible.
QByteArray wavOf(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int bytes, quint16 sub = 0)
{
    return riff(chunk("fmt ", fmtBody(tag, channels, rate, bits, sub)) + chunk("data", QByteArray(bytes, '\x02')));
}
} // namespace

// Every slot gets a fresh environment from AudioWindowFixture with its own data and temp folders
// and an open main window; cleanup closes everything, so no file, message box or library entry
// carries over between slots.
class TestPreparation : public QObject, private AudioWindowFixture {
    Q_OBJECT

private:
    // Lists .wav and .part files, hidden ones included, so a failed or cancelled conversion can be
    // shown to leave nothing behind in a folder, not even a hidden partial file.
    QStringList leftovers(const QString &folder) const
    {
        return QDir(folder).entryList({"*.wav", "*.part"}, QDir::Files | QDir::Hidden);
    }

private Q_SLOTS:
    void init()
    {
        // The environment must exist before the paths below are taken from it, and the folders are
        // created before the window opens so every conversion target has an existing folder the
        // test can list.
        startEnvironment();
        settings().dataPath = m_env->path("data");
        settings().tempPath = m_env->path("temp");
        QDir().mkpath(settings().dataPath);
        QDir().mkpath(settings().tempPath);
        QVERIFY(openWindow());
    }
    void cleanup() { closeAll(); }

    // Each row names a file, gives its bytes, and says whether TrackSuitable accepts it and
    // whether an information box appears. Only 16-bit stereo 44.1 kHz PCM WAV, plain or
    // extensible, and the 128k 44.1 kHz stereo MP3 fixture pass; the other sound rows are refused
    // with a box, while the .aac row is refused silently.
    void trackSuitable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: the fixture of that name
        QTest::addColumn<bool>("suitable");
        QTest::addColumn<bool>("message");
        QTest::newRow("44.1 kHz stereo 128k") << "cbr128.mp3" << QByteArray() << true << false;
        QTest::newRow("22.05 kHz") << "stereo22.mp3" << QByteArray() << false << true;
        QTest::newRow("96 kbit/s") << "cbr96.mp3" << QByteArray() << false << true;
        QTest::newRow("mono mp3") << "mono44.mp3" << QByteArray() << false << true;
        QTest::newRow("vbr below 128k") << "vbr.mp3" << QByteArray() << false << true;
        QTest::newRow("not an mp3") << "noise.mp3" << QByteArray(3000, 'x') << false << true;
        QTest::newRow("pcm stereo") << "a.wav" << wavOf(1, 2, 44100, 16, 400) << true << false;
        QTest::newRow("pcm extensible") << "b.WAV" << wavOf(1, 2, 44100, 16, 400, 1) << true << false;
        QTest::newRow("pcm mono") << "c.wav" << wavOf(1, 1, 44100, 16, 400) << false << true;
        QTest::newRow("8-bit stereo") << "d.wav" << wavOf(1, 2, 44100, 8, 400) << false << true;
        QTest::newRow("float stereo") << "e.wav" << wavOf(3, 2, 44100, 32, 400) << false << true;
        QTest::newRow("six channels") << "f.wav" << wavOf(1, 6, 44100, 16, 480) << false << true;
        QTest::newRow("48 kHz") << "g.wav" << wavOf(1, 2, 48000, 16, 400) << false << true;
        // A valid header cut to 29 bytes.
        QTest::newRow("29 bytes") << "h.wav" << wavOf(1, 2, 44100, 16, 400).left(29) << false << true;
        QTest::newRow("empty wav") << "i.wav" << QByteArray("") << false << true;
        QTest::newRow("other type") << "j.aac" << QByteArray("ADTS") << false << false;
    }
    void trackSuitable()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, suitable);
        QFETCH(bool, message);
        const QString path = m_env->path(name);
        // The "empty wav" row also has empty bytes, so its tag is checked first to write a
        // zero-length file rather than copying a fixture named i.wav.
        if (QTest::currentDataTag() == QByteArray("empty wav") || !bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));
        else
            QVERIFY(QFile::copy(fixture(name), path));
        // Registering the file in the library gives it the number TrackSuitable takes.
        QVERIFY(AddSoundFile(path) || name.endsWith(".ogg"));
        const std::optional<qint32> nr = LibraryDb::fileNumberByPath(path);
        if (!nr)
            QVERIFY(name.endsWith(".ogg"));
        // Without a library number the lookup uses 999, which must come out unsuitable.
        QCOMPARE(TrackSuitable(nr.value_or(999)), suitable && nr.has_value());
        QCOMPARE(m_env->boxes.size(), message ? 1 : 0);
        if (message) {
            // The box text is the file's full path followed directly by text 4021.
            QCOMPARE(m_env->boxes.first().text, path + LoadText(4021));
            QCOMPARE(m_env->boxes.first().icon, MsgIcon::Information);
        }
    }

    // A registered file later deleted from disk and a number never registered are both unsuitable,
    // and unlike the bad-format rows neither shows a message box.
    void suitableMissing()
    {
        const QString path = m_env->path("later gone.mp3");
        QVERIFY(QFile::copy(fixture("cbr128.mp3"), path));
        QVERIFY(AddSoundFile(path));
        const qint32 nr = LibraryDb::fileNumberByPath(path).value();
        QVERIFY(QFile::remove(path));
        QVERIFY(!TrackSuitable(nr));
        QVERIFY(!TrackSuitable(12345));
        QVERIFY(m_env->boxes.isEmpty());
    }

    // The WAV row holds 44100 samples over 2 channels, 22050 frames at 44100 Hz, so 500 ms; the
    // MP3 row copies the 128k fixture, 2000 ms long; text and a broken MP3 yield 0.
    void trackLength_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        QTest::newRow("mp3") << "x.mp3" << QByteArray() << 2000;
        QTest::newRow("wav") << "x.wav" << pcm16Wav(QVector<qint16>(2 * 22050, 1), 2, 44100) << 500;
        QTest::newRow("other") << "x.txt" << QByteArray("text") << 0;
        QTest::newRow("broken mp3") << "y.mp3" << QByteArray("garbage") << 0;
    }
    void trackLength()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        const QString path = m_env->path(name);
        // An empty byte column means the 128k MP3 fixture is copied under the row's name.
        if (bytes.isEmpty())
            QVERIFY(QFile::copy(fixture("cbr128.mp3"), path));
        else
            QVERIFY(writeFile(path, bytes));
        QCOMPARE(GetTrackLength(path), length);
    }

    // With a track number of 0 or more the target sits in the preparation folder as the source's
    // base name plus the number; with -1 it goes to tempPath under the base name, or to dataPath
    // under the title when one is given. A name already taken gets " (2)" added rather than being
    // overwritten.
    void targetNames()
    {
        const QString temp = settings().tempPath;
        const QString data = settings().dataPath;
        // A burn's tracks go to a private folder in tempPath, under names
        // nothing else there holds.
        const QString folder = PreparationFolder();
        QCOMPARE(QFileInfo(folder).absolutePath(), temp);
        QVERIFY(QFileInfo(folder).fileName().startsWith(".quillora-job-"));
        // The preparation folder is readable, writable and searchable by its owner only.
        QCOMPARE(QFile::permissions(folder),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                     | QFile::ExeUser);
        QCOMPARE(ConversionTarget("/music/song.mp3", 3, QString()), folder + "/song3.wav");
        QVERIFY(writeFile(folder + "/song3.wav", "an earlier track's"));
        QCOMPARE(ConversionTarget("/music/song.mp3", 3, QString()), folder + "/song3 (2).wav");
        QCOMPARE(ConversionTarget("/music/song.mp3", -1, QString()), temp + "/song.wav");
        QCOMPARE(ConversionTarget("/music/song.mp3", -1, "My title"), data + "/My title.wav");
        const QString longTitle(300, 'a');
        const QString cut = ConversionTarget("/music/song.mp3", -1, longTitle);
        // A long title is cut to 250 minus the data path's length: with a 40-character data path,
        // 210 characters remain and the whole path is 40 + 1 + 210 + 4 = 255.
        QCOMPARE(cut, data + "/" + longTitle.left(250 - data.size()) + ".wav");
        QVERIFY(cut.size() <= 255);
    }

    // Names made from titles stay one valid entry of their folder.
    // clang-format off
    void titleNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // Each title must become a single name inside dataPath: slashes turn into '-', and "." or
        // ".." fall back to the source's base name.
        QTest::newRow("slash") << "AC/DC - Thunder" << "AC-DC - Thunder.wav";
        QTest::newRow("climbing out") << "../../escaped" << "..-..-escaped.wav";
        QTest::newRow("the folder itself") << "." << "song.wav";
        QTest::newRow("its parent") << ".." << "song.wav";
        // A NUL inside the title is replaced by '-' like a slash.
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << "a-b.wav";
        const QString wide(200, QChar(0x00e9)); // two bytes each
        // The 200 characters are 400 bytes in UTF-8; the expected name keeps 125 of them, 250
        // bytes, before the .wav suffix.
        QTest::newRow("long in bytes") << wide << QString(125, QChar(0x00e9)) + ".wav";
    }
    // clang-format on
    void titleNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        // With track -1 and a title, every row lands directly in dataPath.
        QCOMPARE(ConversionTarget("/music/song.mp3", -1, title), settings().dataPath + "/" + name);
    }

    void convertWavIsUnchanged()
    {
        // A .wav source comes back unchanged and the routine logs nothing under its name, so no
        // conversion ran; the path need not even exist.
        QCOMPARE(CorrectSoundFormat("/x/y.wav", 1, "t"), QString("/x/y.wav"));
        QVERIFY(!logText().contains("CorrectSoundFormat"));
    }

    void convertMp3()
    {
        // A 44.1 kHz stream converts to exactly mpg123's decode.
        const QString result = CorrectSoundFormat(fixture("cbr128.mp3"), -1, "Título \"quoted\"");
        // The title, accents and quotes included, becomes the file name in dataPath as given.
        QCOMPARE(result, settings().dataPath + "/Título \"quoted\".wav");
        QVector<qint16> ours;
        QVector<qint16> reference;
        QVERIFY(readSamples(result, ours));
        QVERIFY(readSamples(fixture("ref_cbr128.wav"), reference));
        // Equality is checked sample for sample against the reference decode, not just by length
        // or header.
        QCOMPARE(ours, reference);
        // A successful conversion leaves the program in prepared mode, and the log records the
        // call with its source and track number, and the closing of the MP3 player.
        QCOMPARE(GetProgramMode(), qint16(ModePrepared));
        QVERIFY(logText().contains("CorrectSoundFormat (" + fixture("cbr128.mp3") + ", -1)"));
        QVERIFY(logText().contains("Mp3Play.Close"));
        QVERIFY(m_env->boxes.isEmpty());
        // Base name and track number join with no separator: cbr128 and 3 give cbr1283.wav in the
        // preparation folder.
        QCOMPARE(CorrectSoundFormat(fixture("cbr128.mp3"), 3, QString()), PreparationFolder() + "/cbr1283.wav");
    }

    // A conversion never deletes or replaces a file that is already there.
    void convertNeverReplaces()
    {
        const QString mine = settings().dataPath + "/Mine.wav";
        QVERIFY(writeFile(mine, "the user's"));
        // The title's target already exists, so the conversion returns an empty string and the
        // user's file keeps its bytes.
        QCOMPARE(CorrectSoundFormat(fixture("cbr128.mp3"), -1, "Mine"), QString());
        QCOMPARE(readFile(mine), QByteArray("the user's"));
        // Song1.mp3 as track 1 and Song.mp3 as track 11 both make "Song11".
        QVERIFY(QFile::copy(fixture("cbr128.mp3"), m_env->path("Song1.mp3")));
        QVERIFY(QFile::copy(fixture("vbr.mp3"), m_env->path("Song.mp3")));
        const QString first = CorrectSoundFormat(m_env->path("Song1.mp3"), 1, QString());
        const QByteArray firstBytes = readFile(first);
        QVERIFY(!firstBytes.isEmpty());
        const QString second = CorrectSoundFormat(m_env->path("Song.mp3"), 11, QString());
        QCOMPARE(first, PreparationFolder() + "/Song11.wav");
        // The second track's target collides with the first's and gets " (2)"; the first file
        // keeps the bytes read before the second conversion, and the two differ because they come
        // from different fixtures.
        QCOMPARE(second, PreparationFolder() + "/Song11 (2).wav");
        QCOMPARE(readFile(first), firstBytes);
        QVERIFY(readFile(second) != firstBytes);
    }

    // The missing source shows two boxes, texts 6019 then 5342; a file that is not an MP3 shows
    // only 5342. Each row also gives the error value expected in the log.
    void convertFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing") << QByteArray() << QStringList{LoadText(6019), LoadText(5342)} << "Err = 979";
        QTest::newRow("not an mp3") << QByteArray(4000, 'z') << QStringList{LoadText(5342)}
                                    << "Err = " + QString::number(Mp3ErrNoStream);
    }
    void convertFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);
        QFETCH(QString, logged);
        const QString source = m_env->path("bad.mp3");
        // The missing row writes nothing, so bad.mp3 does not exist.
        if (!bytes.isEmpty())
            QVERIFY(writeFile(source, bytes));
        QCOMPARE(CorrectSoundFormat(source, 1, QString()), QString());
        QStringList shown;
        for (const MessageBoxCall &box : m_env->boxes)
            shown << box.text;
        QCOMPARE(shown, texts);
        // With two boxes, the first carries title 5350.
        if (texts.size() == 2)
            QCOMPARE(m_env->boxes.first().title, LoadText(5350));
        // The log line names the target bad1.wav in the preparation folder, so the target was
        // chosen before the open failed; neither that folder nor tempPath may then hold any .wav
        // or .part file.
        QVERIFY(logText().contains("!!! Mp3Play.Open(" + source + ", " + PreparationFolder() + "/bad1.wav) failed - "
                                   + logged));
        QCOMPARE(leftovers(PreparationFolder()), QStringList());
        QCOMPARE(leftovers(settings().tempPath), QStringList());
    }

    void normalize()
    {
        const QString source = m_env->path("quiet.wav");
        QVector<qint16> samples;
        for (int i = 0; i < 4000; ++i)
            samples << qint16((i % 200) * 20 - 2000) << qint16(i % 7);
        QVERIFY(writeFile(source, pcm16Wav(samples, 2, 44100)));
        const QString result = NormalizeSound(source);
        // The normalized copy goes to the preparation folder under the base name with "n"
        // appended.
        QCOMPARE(result, PreparationFolder() + "/quietn.wav");
        QVERIFY(logText().contains("normalize to file \"" + result + "\""));
        QCOMPARE(GetProgramMode(), qint16(ModePrepared));
        QVector<qint16> ours;
        QVERIFY(readSamples(result, ours));
        qint32 peak = 0;
        for (qint16 sample : ours)
            peak = qMax(peak, qAbs(qint32(sample)));
        // The largest magnitude in either channel of the output must be exactly 29204.
        QCOMPARE(peak, 29204);
        // A missing input yields an empty string and a logged open failure.
        QCOMPARE(NormalizeSound(m_env->path("missing.wav")), QString());
        QVERIFY(
            logText().contains("!!! Normalizer.InputFileOpen(" + m_env->path("missing.wav") + ") failed - Err = 2"));
    }

    // The window converts the selected MP3 tracks of the file list and adds
    // the WAV files to the library; a title already converted is skipped.
    void windowRun()
    {
        // Only entries marked with setSelected(true) are converted; the third is added without it
        // and must produce no file.
        library().colHits = std::make_shared<HitCollection>();
        HitSoundCollection &sounds = library().colHits->Sounds;
        sounds.Add(1, "First", fixture("cbr128.mp3"), 1, QString(), true, QString(), 2000, 1, QString(), false)
            ->setSelected(true);
        sounds.Add(2, "Second", fixture("vbr.mp3"), 1, QString(), true, QString(), 2000, 1, QString(), false)
            ->setSelected(true);
        sounds.Add(3, "Not selected", fixture("cbr96.mp3"), 1, QString(), true, QString(), 2000, 1, QString(), false);
        // A file already at Second's target makes that track the one that raises the single
        // message box.
        QVERIFY(writeFile(settings().dataPath + "/Second.wav", "already here"));
        frmMp32Wav window(m_main.get());
        QCOMPARE(window.windowTitle(), LoadText(5022));
        QCOMPARE(window.CancelButton->text(), LoadText(5023));
        // Constructing the window alone switches the program to converting mode, before show is
        // called.
        QCOMPARE(GetProgramMode(), qint16(ModeConverting));
        window.show();
        // The window hides itself when its run ends; the test waits up to 20 seconds for that.
        QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }, 20000));
        QVERIFY(QFile::exists(settings().dataPath + "/First.wav"));
        QVERIFY(LibraryDb::fileNumberByPath(settings().dataPath + "/First.wav").has_value());
        QVERIFY(!QFile::exists(settings().dataPath + "/Not selected.wav"));
        QCOMPARE(m_env->boxes.size(), 1);
        // The one box shows text 4093 with the skipped track's source path as its title.
        QCOMPARE(m_env->boxes.first().text, LoadText(4093));
        QCOMPARE(m_env->boxes.first().title, fixture("vbr.mp3"));
        // The status label ends with the last converted target path, without its .wav suffix.
        QCOMPARE(window.lblStatus->text(), LoadText(4094) + settings().dataPath + "/First");
    }

    // Titles with a slash or climbing out of the data folder become names
    // inside it, and the library gets the file that was written.
    // clang-format off
    void windowTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "AC/DC - Thunder" << "AC-DC - Thunder.wav";
        QTest::newRow("climbing out") << "../../escaped" << "..-..-escaped.wav";
    }
    // clang-format on
    void windowTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        // A nested data folder gives parent folders that can be searched for a file written
        // outside it.
        settings().dataPath = m_env->path("user/music/data");
        QVERIFY(QDir().mkpath(settings().dataPath));
        library().colHits = std::make_shared<HitCollection>();
        library()
            .colHits->Sounds
            .Add(1, title, fixture("cbr128.mp3"), 1, QString(), true, QString(), 2000, 1, QString(), false)
            ->setSelected(true);
        frmMp32Wav window(m_main.get());
        window.show();
        QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }, 20000));
        QVERIFY(m_env->boxes.isEmpty());
        // The data folder holds exactly one file, hidden ones counted, under the sanitized name,
        // and the library knows that exact path.
        QCOMPARE(QDir(settings().dataPath).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QVERIFY(LibraryDb::fileNumberByPath(settings().dataPath + "/" + name).has_value());
        // None of the listed folders above the data folder may hold a WAV file.
        for (const char *above : {"user/music", "user", ""})
            QCOMPARE(QDir(m_env->path(above)).entryList({"*.wav"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Cancel during a conversion leaves no WAV file behind.
    void windowCancel()
    {
        // The 12-second fixture gives the conversion time to report a position before it ends.
        library().colHits = std::make_shared<HitCollection>();
        library()
            .colHits->Sounds
            .Add(1, "Long", fixture("long12.mp3"), 1, QString(), true, QString(), 12000, 1, QString(), false)
            ->setSelected(true);
        frmMp32Wav window(m_main.get());
        // On a position update the window is saved as an image into the folder named by
        // QUILLORA_SHOTS when that variable is set, then Cancel is clicked, so the cancel lands
        // while the conversion is running.
        QObject::connect(Engines()->mp3Play, &Mp3Play::PositionUpdate, &window, [&window] {
            const QString shots = qEnvironmentVariable("QUILLORA_SHOTS");
            if (!shots.isEmpty())
                window.grab().save(shots + "/frmMp32Wav.png");
            window.CancelButton->click();
        });
        window.show();
        QVERIFY(QTest::qWaitFor([&window] { return !window.isVisible(); }, 20000));
        // Cancel sets the shared cancel flag and returns the program to idle; the data folder then
        // holds no .wav or .part file and the library has no entry for the target.
        QVERIFY(appState().CancelFlag);
        QCOMPARE(GetProgramMode(), qint16(ModeIdle));
        QCOMPARE(leftovers(settings().dataPath), QStringList());
        QVERIFY(!LibraryDb::fileNumberByPath(settings().dataPath + "/Long.wav").has_value());
    }

    void trackPercent()
    {
        // The window is built without a parent; only its progress bar is checked.
        frmMp32Wav window;
        window.SetTrackPercent(40);
        QCOMPARE(window.prgStatus->value(), 40);
        // 101 and -1 are ignored, so the bar still shows 40.
        window.SetTrackPercent(101);
        window.SetTrackPercent(-1);
        QCOMPARE(window.prgStatus->value(), 40);
    }
};

// QTEST_MAIN creates a full application object, which the window tests need.
QTEST_MAIN(TestPreparation)
#include "tst_preparation.moc"
