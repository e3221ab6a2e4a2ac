/*
 * Checks the settings store and the start-up settings logic, each test inside a fresh
 * TestEnvironment that init builds and cleanup destroys. Tests write through WriteValue and
 * CreateSettingsKey, then read the JSON store file straight from disk with storedValues to see the
 * exact types and data written. Reset tests call WriteDefaultSettings, which also moves a filled
 * library aside to an MP3-*.mdb backup; InitSettings tests check the message it returns after a
 * version change or a damaged store. Data-driven rows feed raw file contents to SettingsStoreState
 * to sort readable stores from damaged ones.
 */
#include "categoryfixture.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/texts.h"
#include "damagedstore.h"
#include "killedlibrary.h"
#include "library/hitdatabase.h"
#include "library/libraryaside.h"
#include "library/startsettings.h"
#include "logcapture.h"
#include "platform/appfolder.h"
#include "platform/settingsstore.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The key every test reads and writes; settingsKeyNamesCompanyAndProduct requires it to equal
// BuildSettingsKey().
const QString Key = QStringLiteral("Software\\Velmont\\Quillora");

// Walks keys, then this key, then values; a missing level or JSON that cannot be parsed yields an
// empty object rather than an error.
QJsonObject storedValues()
{
    QFile file(SettingsStoreFile());
    // A store file that does not exist reads as no values at all.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object()["keys"].toObject()[Key].toObject()["values"].toObject();
}

QString storeFolder()
{
    return QFileInfo(SettingsStoreFile()).absolutePath();
}

// Replaces the store file with exactly these bytes, creating its folder first.
void writeStore(const QByteArray &bytes)
{
    QDir().mkpath(storeFolder());
    QFile file(SettingsStoreFile());
    // Truncate ensures shorter contents replace an older, longer file instead of leaving its tail
    // behind.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Backups beside the library, as full paths.
QStringList libraryBackups()
{
    QStringList paths;
    const QDir folder(ApplicationFolder());
    // The pattern needs a dash, so the live MP3.mdb itself is never counted as a backup.
    for (const QString &name : folder.entryList({"MP3-*.mdb"}, QDir::Files))
        paths.append(folder.filePath(name));
    return paths;
}

// What a finished start of this version leaves: its settings and a library
// holding one file.
void storeFinishedStart()
{
    // WriteDefaultSettings stores no version value, so it is written afterwards to mark the start
    // as finished.
    WriteDefaultSettings();
    QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "version", QStringLiteral("1.0.0")));
    // The library is opened and closed around addFile so the new row is on disk before a test
    // moves or reads the file.
    QVERIFY(OpenHitDatabase());
    Fixture::addFile("Uno", "/music/uno.mp3", 1);
    CloseHitDatabase();
}

// A store in the shape the program writes: one key holding one text and one number value.
// storeStates derives its damaged rows by small replacements on this text, e.g. turning 120 into
// 1.5 to make a fractional number.
const char *const WrittenStore = R"({"keys": {"Software\\Velmont\\Quillora": {"class": "c", "values": {
    "version": {"type": "REG_SZ", "data": "1.0.0"}, "minWav": {"type": "REG_DWORD", "data": 120}}}}})";
} // namespace

// Every slot runs between init and cleanup, so each test starts with no store, no library, a
// freshly built key and current version 1.0.0.
class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        env.reset(new TestEnvironment);
        // settings() and appState() outlive each environment, so the fields the tests depend on
        // are set again before every test.
        settings().SettingsKey = BuildSettingsKey();
        appState().CurrentVersion = QStringLiteral("1.0.0");
    }

    // Before the next environment is made: it would lie inside this one's folder.
    void cleanup() { env.reset(); }

    void settingsKeyNamesCompanyAndProduct()
    {
        QCOMPARE(BuildSettingsKey(), Key);
        // The store file must lie inside the environment's config folder, so tests write only
        // there.
        QVERIFY(SettingsStoreFile().startsWith(env->path("config")));
    }

    void storeKeepsTextAndNumbersApart()
    {
        // No key exists at the start of a test.
        QVERIFY(!KeyExists(HKEY_CURRENT_USER, Key));
        QVERIFY(!WriteValue(HKEY_CURRENT_USER, Key, "dataPath", QStringLiteral("/x"))); // never creates the key
        QVERIFY(CreateSettingsKey(HKEY_CURRENT_USER, Key, "class"));
        QVERIFY(!CreateSettingsKey(HKEY_CURRENT_USER, Key, "class")); // existed already
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "text", QStringLiteral("42")));
        // 70000 is above the 16-bit maximum of 32767, so this one value serves both the text read
        // and the narrowing read below.
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "number", qint32(70000)));

        QString text = "unchanged";
        // A number read into a QString comes back as its decimal text.
        QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "number", text));
        QCOMPARE(text, QStringLiteral("70000"));
        qint32 wide = 0;
        QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "number", wide));
        QCOMPARE(wide, 70000);
        qint16 narrow = 5;
        QVERIFY(!ReadValue(HKEY_CURRENT_USER, Key, "number", narrow)); // does not fit 16 bits
        // A failed read leaves the target untouched: 5 stays 5.
        QCOMPARE(narrow, qint16(5));
        // A missing value likewise fails and leaves text at "70000".
        QVERIFY(!ReadValue(HKEY_CURRENT_USER, Key, "missing", text));
        QCOMPARE(text, QStringLiteral("70000"));

        // The stored type follows the C++ type written, not the content: the QString "42" is
        // REG_SZ and the qint32 is REG_DWORD.
        QCOMPARE(storedValues()["text"].toObject()["type"].toString(), QStringLiteral("REG_SZ"));
        QCOMPARE(storedValues()["number"].toObject()["type"].toString(), QStringLiteral("REG_DWORD"));
        QVERIFY(DeleteKey(HKEY_CURRENT_USER, Key));
        // A second delete fails because the key is already gone.
        QVERIFY(!DeleteKey(HKEY_CURRENT_USER, Key));
    }

    void damagedStoreReadsAsNoKey()
    {
        QDir().mkpath(QFileInfo(SettingsStoreFile()).absolutePath());
        QFile file(SettingsStoreFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A JSON document cut off inside a string, so it cannot be parsed.
        file.write("{\"keys\": {\"Software\\\\Velmont");
        file.close();
        QVERIFY(!KeyExists(HKEY_CURRENT_USER, Key));
        // Creating the key over the damaged contents succeeds, and the key is then found.
        QVERIFY(CreateSettingsKey(HKEY_CURRENT_USER, Key, "class"));
        QVERIFY(KeyExists(HKEY_CURRENT_USER, Key));
    }

    void defaultsWriteElevenValues()
    {
        // BurnSpeed is taken from appState, so the 4 set here must appear as the stored value.
        appState().BurnSpeed = 4;
        WriteDefaultSettings();
        const QJsonObject values = storedValues();
        // Eleven values and no version: the defaults alone do not mark a finished start.
        QCOMPARE(values.size(), 11);
        QVERIFY(!values.contains("version"));
        QCOMPARE(values["dataPath"].toObject()["data"].toString(), ApplicationFolder());
        QCOMPARE(values["tempPath"].toObject()["data"].toString(), QDir::tempPath());
        QCOMPARE(values["BurnSpeed"].toObject()["data"].toInt(), 4);
        QCOMPARE(values["PreConvertAll"].toObject()["data"].toInt(), 1);
        QCOMPARE(values["chkdDrive"].toObject()["data"].toInt(), 1);
        QCOMPARE(values["StartWiz"].toObject()["type"].toString(), QStringLiteral("REG_DWORD"));
        // Besides the store, the defaults request the setup wizard and record the current version
        // in memory only.
        QVERIFY(settings().RunSetupWizard);
        QCOMPARE(settings().StoredVersion, QStringLiteral("1.0.0"));
    }

    void keyWithOnlyDataPathKeepsTheRest()
    {
        CreateSettingsKey(HKEY_CURRENT_USER, Key, "class");
        WriteValue(HKEY_CURRENT_USER, Key, "dataPath", QStringLiteral("/music"));
        // Each field is given a value that differs from what reading this key yields, so the
        // checks below show which fields ReadSettings overwrites.
        Settings &s = settings();
        s.tempPath = "/previous";
        s.BrennerIndex = 3;
        s.PreConvertAll = s.StartWiz = s.UpdateWiz = true;
        s.RunSetupWizard = true;
        ReadSettings();
        QCOMPARE(s.dataPath, QStringLiteral("/music"));
        // tempPath and BrennerIndex have no stored value and keep what they held before.
        QCOMPARE(s.tempPath, QStringLiteral("/previous"));
        QCOMPARE(s.BrennerIndex, qint16(3));
        // The flags are reset to false even though the key lacks them, and an existing key turns
        // the setup wizard off.
        QVERIFY(!s.PreConvertAll && !s.StartWiz && !s.UpdateWiz);
        QVERIFY(!s.RunSetupWizard);
    }

    void writeSettingsNeverTouchesVersionOrAMissingKey()
    {
        WriteDefaultSettings();
        // A stored version of 0.9 against StoredVersion 2.0 in memory shows which of the two
        // WriteSettings writes.
        WriteValue(HKEY_CURRENT_USER, Key, "version", QStringLiteral("0.9"));
        settings().StoredVersion = "2.0";
        WriteSettings();
        QCOMPARE(storedValues()["version"].toObject()["data"].toString(), QStringLiteral("0.9"));

        // With the key deleted, WriteSettings must not create it again.
        QVERIFY(DeleteSettings());
        WriteSettings();
        QVERIFY(!KeyExists(HKEY_CURRENT_USER, Key));
    }

    void resetMovesTheLibraryAside()
    {
        // The contents are not a database; such a file is still moved, byte for byte.
        const QString library = QDir(ApplicationFolder()).filePath("MP3.mdb");
        QFile file(library);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("my library");
        file.close();
        WriteDefaultSettings();
        QVERIFY(!QFile::exists(library));
        // Exactly one backup name matches, beside where the library was.
        const QStringList backups = QDir(ApplicationFolder()).entryList({"MP3-*.mdb"}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QFile backup(QDir(ApplicationFolder()).filePath(backups.first()));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("my library"));
    }

    // A scan killed before its checkpoint, then a reset: the backup holds
    // every commit, and the new library has no old log beside it.
    void resetTakesTheLibraryWithItsLog()
    {
        const QString library = HitDatabasePath();
        // The three commits are left only in the -wal log, and the size check confirms the log
        // holds something.
        QVERIFY(leaveLibraryAsKilled({"Uno", "Dos", "Tres"}));
        QVERIFY(QFileInfo(library + "-wal").size() > 0);
        WriteDefaultSettings();
        const QStringList backups = libraryBackups();
        QCOMPARE(backups.size(), 1);
        // QVERIFY2 names the suffix that was left behind; the empty suffix stands for the main
        // file.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QVERIFY2(!QFile::exists(library + suffix), suffix);
        // The backup read on its own passes the integrity check and holds all three rows.
        const LibraryFileFacts old = readLibraryFile(backups.first());
        QCOMPARE(old.integrity, QStringLiteral("ok"));
        QCOMPARE(old.files, 3);

        // Opening again creates a new library with its starting content: no files and 25
        // categories.
        QVERIFY(OpenHitDatabase());
        CloseHitDatabase();
        const LibraryFileFacts fresh = readLibraryFile(library);
        QCOMPARE(fresh.integrity, QStringLiteral("ok"));
        QCOMPARE(fresh.files, 0);
        QCOMPARE(fresh.categories, 25);
    }

    // Each row applies one change to a freshly created library. Only the untouched library counts
    // as empty, so a file, a link, a category renamed, added or removed, or a CD row each cause a
    // backup.
    void resetBacksUpOnlyAFilledLibrary_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("backup");
        QTest::newRow("as created") << QString() << false;
        QTest::newRow("a file") << "INSERT INTO Files (Title, Path) VALUES ('a', '/a.mp3')" << true;
        QTest::newRow("a link") << "INSERT INTO Links (Name, URL, Kategorie) VALUES ('a', 'http://a', 2)" << true;
        QTest::newRow("a category renamed") << "UPDATE Kategories SET Name='Mía' WHERE Nr=3" << true;
        QTest::newRow("a category added") << "INSERT INTO Kategories (Name, Parent) VALUES ('Mía', 3)" << true;
        QTest::newRow("a category removed") << "DELETE FROM Kategories WHERE Nr=25" << true;
        QTest::newRow("a CD image") << "INSERT INTO CDProf (Name, Burned) VALUES ('Disco', 0)" << true;
        QTest::newRow("the current CD burned") << "UPDATE CDProf SET Burned=-1 WHERE Nr=1" << true;
    }

    void resetBacksUpOnlyAFilledLibrary()
    {
        QFETCH(QString, change);
        QFETCH(bool, backup);
        QVERIFY(OpenHitDatabase());
        // An empty change leaves the library exactly as created.
        if (!change.isEmpty())
            QVERIFY(Fixture::run(change).isActive());
        CloseHitDatabase();
        // WriteDefaultSettings returns the backup's full path, or an empty string when nothing was
        // moved.
        const QString moved = WriteDefaultSettings();
        QCOMPARE(libraryBackups(), backup ? QStringList{moved} : QStringList());
        QCOMPARE(moved.isEmpty(), !backup);
        // In every row, backed up or not, no library file is left in place afterwards.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QVERIFY2(!QFile::exists(HitDatabasePath() + suffix), suffix);
    }

    // Readable means well-formed and in the expected shape: keys is an object of key objects, each
    // with a values object whose entries carry a type, and REG_DWORD data is a whole number within
    // 32 bits. A type such as REG_BINARY is not rejected.
    void storeStates_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("state");
        const int readable = int(StoreState::Readable);
        const int damaged = int(StoreState::Damaged);
        QTest::newRow("as written") << QByteArray(WrittenStore) << readable;
        QTest::newRow("no keys yet") << QByteArray(R"({"keys": {}})") << readable;
        QTest::newRow("another kind of value")
            << QByteArray(R"({"keys": {"k": {"values": {"v": {"type": "REG_BINARY", "data": [1]}}}}})") << readable;
        QTest::newRow("trailing comma") << QByteArray(WrittenStore).replace("120}", "120},") << damaged;
        QTest::newRow("text as a number") << QByteArray(WrittenStore).replace("\"1.0.0\"", "1") << damaged;
        QTest::newRow("number as text") << QByteArray(WrittenStore).replace("120", "\"120\"") << damaged;
        QTest::newRow("number with a fraction") << QByteArray(WrittenStore).replace("120", "1.5") << damaged;
        // 4294967296 is 2^32, one past the largest unsigned 32-bit value.
        QTest::newRow("number beyond 32 bits") << QByteArray(WrittenStore).replace("120", "4294967296") << damaged;
        QTest::newRow("value without a type")
            << QByteArray(WrittenStore).replace("\"type\": \"REG_DWORD\", ", "") << damaged;
        QTest::newRow("key as a list") << QByteArray(R"({"keys": {"k": []}})") << damaged;
        QTest::newRow("key without values") << QByteArray(R"({"keys": {"k": {"class": "c"}}})") << damaged;
        QTest::newRow("keys as a list") << QByteArray(R"({"keys": []})") << damaged;
        QTest::newRow("no keys field") << QByteArray("{}") << damaged;
        QTest::newRow("a list") << QByteArray("[]") << damaged;
        // An empty file counts as damaged, not as missing.
        QTest::newRow("empty file") << QByteArray() << damaged;
    }

    void storeStates()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, state);
        // Before writing, the store file does not exist, which is the third state.
        QCOMPARE(int(SettingsStoreState()), int(StoreState::Missing));
        writeStore(contents);
        QCOMPARE(int(SettingsStoreState()), state);
        // A key is found only in a readable store that names it; rows using key k or no keys
        // report none.
        QCOMPARE(KeyExists(HKEY_CURRENT_USER, Key), state == int(StoreState::Readable) && contents.contains("Velmont"));
    }

    void versionChangeTellsWhereTheLibraryWent()
    {
        storeFinishedStart();
        // Stored 0.9 against current 1.0.0 makes this start a version change.
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "version", QStringLiteral("0.9")));
        // Clearing the in-memory settings makes InitSettings take everything from the store, as a
        // new start of the program would.
        settings() = Settings();
        const MessageBoxCall note = InitSettings();
        const QStringList backups = libraryBackups();
        QCOMPARE(backups.size(), 1);
        // The note is a loaded text followed by the backup's full path.
        QCOMPARE(note.text, LoadText(8001) + backups.first());
        QCOMPARE(int(note.icon), int(MsgIcon::Information));
        QCOMPARE(readLibraryFile(backups.first()).files, 1);
        // After a version change the setup wizard runs again and the current version is recorded.
        QVERIFY(settings().RunSetupWizard);
        QCOMPARE(settings().StoredVersion, QStringLiteral("1.0.0"));
    }

    void startsOfTheSameVersionAndFirstStartsSayNothing()
    {
        QCOMPARE(InitSettings().text, QString()); // first start, no library yet
        QVERIFY(settings().RunSetupWizard);
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "version", QStringLiteral("1.0.0")));
        // Creating the library makes the next start a repeat start of the same version.
        QVERIFY(OpenHitDatabase());
        CloseHitDatabase();
        settings() = Settings();
        QCOMPARE(InitSettings().text, QString());
        // Same version with an existing library: no note, no wizard, and the library stays in
        // place.
        QVERIFY(!settings().RunSetupWizard);
        QVERIFY(QFile::exists(HitDatabasePath()));
    }

    // Rows come from addSettingsStoreDamageRows, shared with the start-up test; the folder and
    // loop rows are handled separately below.
    void damagedStoreIsSetAsideAndTheLibraryKept_data() { addSettingsStoreDamageRows(); }

    void damagedStoreIsSetAsideAndTheLibraryKept()
    {
        QFETCH(QString, damage);
        storeFinishedStart();
        // dataPath is pointed away from the application folder so the later check can see the
        // defaults replace it.
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "dataPath", env->path("data")));
        const QByteArray contents = damageSettingsStore(damage);
        QCOMPARE(int(SettingsStoreState()), int(StoreState::Damaged));

        settings() = Settings();
        const QDir folder(storeFolder());
        // QDir::System also lists broken symbolic links, so a looping link left in the folder is
        // counted too.
        const QStringList before = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        {
            LogCapture log(env->path("debug.log"));
            const MessageBoxCall note = InitSettings();
            QStringList after = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            // Removing each earlier name once leaves only names that are new.
            for (const QString &name : before)
                after.removeOne(name);
            QCOMPARE(after.size(), 1); // the store written anew is there again; one name is new
            const QString aside = folder.filePath(after.first());
            // The aside name is settings- followed by eight digits, a dash, six digits and .json.
            QVERIFY(aside.contains(QRegularExpression("/settings-\\d{8}-\\d{6}\\.json$")));
            // The note names the moved file and carries an exclamation icon, unlike the
            // information icon after a version change.
            QCOMPARE(note.text, LoadText(8002) + aside);
            QCOMPARE(int(note.icon), int(MsgIcon::Exclamation));
            QVERIFY(log.lines().contains("settings store could not be read, moved aside to " + aside));
            // A folder or a symbolic link in place of the store has no contents to compare, so the
            // kind of the moved entry is checked instead.
            if (damage == "folder")
                QVERIFY(QFileInfo(aside + "/inside").isDir());
            else if (damage == "loop")
                QVERIFY(QFileInfo(aside).isSymLink());
            else {
                QFile moved(aside);
                QVERIFY(moved.open(QIODevice::ReadOnly));
                QCOMPARE(moved.readAll(), contents);
            }
        }
        // The defaults, stored whole with this version, so the next start reads them.
        QCOMPARE(int(SettingsStoreState()), int(StoreState::Readable));
        // dataPath is back to the application folder, so the value written before the damage is
        // lost along with the store.
        QCOMPARE(storedValues()["dataPath"].toObject()["data"].toString(), ApplicationFolder());
        QCOMPARE(storedValues()["version"].toObject()["data"].toString(), QStringLiteral("1.0.0"));
        // Rebuilding a damaged store does not send the user through the setup wizard again.
        QVERIFY(!settings().RunSetupWizard);
        // The library stays where it was, whole.
        QCOMPARE(libraryBackups(), QStringList());
        QCOMPARE(readLibraryFile(HitDatabasePath()).files, 1);
    }

private:
    // Replaced in init and destroyed in cleanup, so each test has its own folders.
    std::unique_ptr<TestEnvironment> env;
};

// Runs without a GUI application, since these tests show no windows.
QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
