/*
 * Builds small sound files that carry performer and title tags in several formats, reads them back
 * with ReadFileTags and compares the result with the expected strings. It also checks that
 * AddSoundFile stores the tag performer, and either the tag title or the file name depending on
 * settings().TitlesFromTags, in the Files table. Each test gets a fresh TestEnvironment from init,
 * and every fixture is written into its root. The byte helpers compose: frame wraps a text body,
 * id3v2 puts a header with a sync-safe size in front of the frames, and write puts the bytes on
 * disk or aborts the run.
 */
#include "core/settings.h"
#include "library/addsoundfile.h"
#include "library/filetags.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtEndian>
#include <QtTest>
#include <memory>
#include <sndfile.h>
#include <vector>

// Tags as other programs write them, built here byte by byte (ID3, RIFF
// INFO) or through libsndfile (FLAC's Vorbis comments), read back through
// the library's tag reader and into new library rows.
class tst_FileTags : public QObject {
    Q_OBJECT

private:
    // Replaced in each init, so every test starts with an empty root folder and no fixtures left
    // from earlier tests.
    std::unique_ptr<TestEnvironment> env;

    static QByteArray mp3Audio()
    {
        QFile file(QStringLiteral(QUILLORA_FIXTURES "/cbr128.mp3"));
        // An unreadable fixture gives an empty array, which readsEveryKind rejects before building
        // any file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The ID3v2 header size uses only the low 7 bits of each byte, most significant byte first.
    // For example, 200 gives 00 00 01 48, because 200 & 0x7f is 0x48 and 200 >> 7 is 1.
    static QByteArray syncSafe(quint32 size)
    {
        QByteArray bytes(4, '\0');
        for (int i = 3; i >= 0; --i) {
            bytes[i] = char(size & 0x7f);
            size >>= 7;
        }
        return bytes;
    }

    // An ID3v2.3 frame: id, size, flags, then the body as given.
    static QByteArray frame(const char *id, const QByteArray &body)
    {
        QByteArray size(4, '\0');
        // In v2.3 the frame size is a plain big-endian count of body bytes, not sync-safe like the
        // header size.
        qToBigEndian<quint32>(quint32(body.size()), size.data());
        return QByteArray(id, 4) + size + QByteArray(2, '\0') + body;
    }
    // Text bodies: 0 Latin-1, 1 UTF-16 with its byte-order mark.
    static QByteArray latin1Text(const QString &text) { return QByteArray(1, '\0') + text.toLatin1(); }
    // QString::size counts UTF-16 code units, so an emoji adds four bytes here. No terminator
    // follows the text.
    static QByteArray utf16Text(const QString &text)
    {
        QByteArray body("\x01\xff\xfe", 3);
        body.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return body;
    }

    static QByteArray id3v2(const QByteArray &frames)
    {
        // Version 3, revision 0 and no flags, followed by the size of the frames alone, not
        // counting the 10-byte header.
        return QByteArray("ID3\x03\x00\x00", 6) + syncSafe(quint32(frames.size())) + frames;
    }

    // The 128 bytes at a file's end: title, then performer, Latin-1.
    static QByteArray id3v1(const QByteArray &title, const QByteArray &performer)
    {
        QByteArray tag("TAG");
        // With truncate set, text shorter than 30 bytes is padded with zeros and longer text is
        // cut to 30. The title therefore starts at offset 3 and the performer at offset 33.
        tag += title.leftJustified(30, '\0', true);
        tag += performer.leftJustified(30, '\0', true);
        // The rest of the 128 bytes, holding album, year, comment and genre, stays zero.
        return tag.leftJustified(128, '\0');
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(env->root()).filePath(name);
        QFile file(path);
        // A short write counts as a failure too, so a test never reads a half-written fixture.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("fixture not written");
        return path;
    }

    // A WAV of silence with a LIST/INFO chunk naming performer and title.
    QString wavWithInfo(const QString &name, const QByteArray &performer, const QByteArray &title)
    {
        // The size field counts the body without its pad byte, and an odd body gets one zero byte
        // so the next chunk starts on an even offset.
        const auto chunk = [](const char *id, const QByteArray &body) {
            QByteArray size(4, '\0');
            qToLittleEndian<quint32>(quint32(body.size()), size.data());
            QByteArray bytes = QByteArray(id, 4) + size + body;
            if (body.size() % 2)
                bytes.append('\0');
            return bytes;
        };
        // PCM format 1, 2 channels, 44100 Hz, 176400 bytes per second (44100 × 4), block align 4
        // and 16 bits per sample.
        QByteArray format(16, '\0');
        qToLittleEndian<quint16>(1, format.data());
        qToLittleEndian<quint16>(2, format.data() + 2);
        qToLittleEndian<quint32>(44100, format.data() + 4);
        qToLittleEndian<quint32>(44100 * 4, format.data() + 8);
        qToLittleEndian<quint16>(4, format.data() + 12);
        qToLittleEndian<quint16>(16, format.data() + 14);
        // Both strings are written zero-terminated, and the terminator is counted in each chunk
        // size.
        const QByteArray info =
            "INFO" + chunk("IART", performer + QByteArray(1, '\0')) + chunk("INAM", title + QByteArray(1, '\0'));
        // 4410 frames of 4 bytes give a tenth of a second of silence. The LIST chunk comes after
        // the audio data.
        const QByteArray body =
            "WAVE" + chunk("fmt ", format) + chunk("data", QByteArray(4410 * 4, '\0')) + chunk("LIST", info);
        // The RIFF size covers "WAVE" and every sub-chunk that follows it.
        return write(name, chunk("RIFF", body));
    }

    // A FLAC written by libsndfile, which stores its strings as Vorbis comments.
    QString flacWithComments(const QString &name, const char *performer, const char *title)
    {
        const QString path = QDir(env->root()).filePath(name);
        // Zero-initialised; only rate, channels and format are needed to open for writing.
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        if (!file)
            qFatal("flac not opened");
        sf_set_string(file, SF_STR_ARTIST, performer);
        sf_set_string(file, SF_STR_TITLE, title);
        // sf_write_short counts items, not frames, so 8820 shorts make 4410 stereo frames.
        std::vector<short> silence(4410 * 2, 0);
        sf_write_short(file, silence.data(), sf_count_t(silence.size()));
        // Closing finishes the file on disk before the test reads it.
        sf_close(file);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // Off by default, so only newRowsTakeTheTags, which sets it itself, sees titles taken from
        // tags.
        settings().TitlesFromTags = false;
    }
    void cleanup()
    {
        // The database is closed before the environment holding it is dropped.
        CloseHitDatabase();
        env.reset();
    }

    void readsEveryKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("performer");
        QTest::addColumn<QString>("title");
        const QString spanish = QStringLiteral("Peña Núñez");
        const QString wide = QStringLiteral("Intérprete 中文 🎵");
        QTest::newRow("ID3v2 Latin-1") << "v2latin1" << spanish << QStringLiteral("Canción");
        QTest::newRow("ID3v2 UTF-16") << "v2utf16" << wide << QStringLiteral("Título ☃");
        QTest::newRow("ID3v1 Latin-1") << "v1" << spanish << QStringLiteral("Uno");
        QTest::newRow("RIFF INFO") << "info" << spanish << QStringLiteral("Onda");
        QTest::newRow("FLAC Vorbis comments") << "flac" << wide << QStringLiteral("Título ☃");
        // The last four rows expect empty strings: empty frames, a plain MP3, a text file with an
        // .mp3 name, and a path that does not exist.
        QTest::newRow("empty frames") << "empty" << QString() << QString();
        QTest::newRow("no tags") << "none" << QString() << QString();
        QTest::newRow("not a sound file") << "text" << QString() << QString();
        QTest::newRow("missing file") << "missing" << QString() << QString();
    }

    void readsEveryKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, performer);
        QFETCH(QString, title);
        const QByteArray audio = mp3Audio();
        // Every row needs the fixture, even rows that never use the audio.
        QVERIFY(!audio.isEmpty());
        QString path;
        if (kind == QLatin1String("v2latin1"))
            path =
                write("a.mp3", id3v2(frame("TPE1", latin1Text(performer)) + frame("TIT2", latin1Text(title))) + audio);
        else if (kind == QLatin1String("v2utf16"))
            path = write("a.mp3", id3v2(frame("TIT2", utf16Text(title)) + frame("TPE1", utf16Text(performer))) + audio);
        else if (kind == QLatin1String("v1"))
            path = write("a.mp3", audio + id3v1(title.toLatin1(), performer.toLatin1()));
        else if (kind == QLatin1String("info"))
            path = wavWithInfo("a.wav", performer.toLatin1(), title.toLatin1());
        else if (kind == QLatin1String("flac"))
            path = flacWithComments("a.flac", performer.toUtf8().constData(), title.toUtf8().constData());
        else if (kind == QLatin1String("empty"))
            path = write("a.mp3",
                         id3v2(frame("TPE1", latin1Text(QString())) + frame("TIT2", utf16Text(QString()))) + audio);
        else if (kind == QLatin1String("none"))
            path = write("a.mp3", audio);
        else if (kind == QLatin1String("text"))
            path = write("a.mp3", QByteArray("ID3 is not in here, only text\n").repeated(100));
        else
            path = QDir(env->root()).filePath(QStringLiteral("gone.mp3"));
        // The "missing" row passes a path that was never written, so ReadFileTags must return
        // empty fields rather than fail.
        const FileTags tags = ReadFileTags(path);
        QCOMPARE(tags.performer, performer);
        QCOMPARE(tags.title, title);
    }

    // A 10 MB comment ahead of the performer, a performer of 300 characters
    // and a title with line breaks: read whole, cut to the library's limit,
    // one line each.
    void oddSizesAndLines()
    {
        // COMM body: encoding 0, language "spa", an empty description ended by a zero byte, then
        // 10 MiB of text. Reading past it shows that the frames after a very large one are still
        // found.
        const QByteArray huge = QByteArray(1, '\0') + "spa" + QByteArray(1, '\0') + QByteArray(10 * 1024 * 1024, 'x');
        // 300 characters, more than MaxTagText, so the expected performer is cut to that length.
        const QString longName(300, QChar(0x00f1));
        const QString path = write("big.mp3",
                                   id3v2(frame("COMM", huge) + frame("TPE1", utf16Text(longName))
                                         + frame("TIT2", latin1Text(QStringLiteral("Dos\r\nlíneas\t"))))
                                       + mp3Audio());
        const FileTags tags = ReadFileTags(path);
        QCOMPARE(tags.performer, QString(MaxTagText, QChar(0x00f1)));
        // The CR LF pair becomes a single space and the trailing tab is dropped.
        QCOMPARE(tags.title, QStringLiteral("Dos líneas"));
        QVERIFY(!tags.fields.isEmpty());
        // Every field, including the 10 MiB comment, has been cut to the limit and holds no line
        // break.
        for (const auto &[name, text] : tags.fields) {
            QVERIFY(text.size() <= MaxTagText);
            QVERIFY(!text.contains(QLatin1Char('\n')));
        }
    }

    void newRowsTakeTheTags_data()
    {
        QTest::addColumn<bool>("titlesFromTags");
        QTest::addColumn<QString>("tagTitle");
        QTest::addColumn<QString>("storedTitle");
        // With the setting off, the stored title is the file name "pista" without its extension.
        QTest::newRow("titles from names") << false << QStringLiteral("Canción") << QStringLiteral("pista");
        QTest::newRow("titles from tags") << true << QStringLiteral("Canción") << QStringLiteral("Canción");
        // An empty TIT2 falls back to the file name even when titles come from tags.
        QTest::newRow("no tag title: the name") << true << QString() << QStringLiteral("pista");
    }

    void newRowsTakeTheTags()
    {
        QFETCH(bool, titlesFromTags);
        QFETCH(QString, tagTitle);
        QFETCH(QString, storedTitle);
        // The database must be open before AddSoundFile can insert a row.
        QVERIFY(OpenHitDatabase());
        library().currentCategory = 1;
        settings().TitlesFromTags = titlesFromTags;
        const QString path =
            write("pista.mp3",
                  id3v2(frame("TPE1", utf16Text(QStringLiteral("Intérprete"))) + frame("TIT2", utf16Text(tagTitle)))
                      + mp3Audio());
        QVERIFY(AddSoundFile(path));
        QSqlQuery row(HitDB());
        // The environment is fresh, so the first row is the one just added.
        QVERIFY(row.exec(QStringLiteral("SELECT Title, Interpret FROM Files")));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), storedTitle);
        QCOMPARE(row.value(1).toString(), QStringLiteral("Intérprete"));
    }
};

QTEST_GUILESS_MAIN(tst_FileTags)
#include "tst_filetags.moc"
