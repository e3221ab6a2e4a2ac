#include "categoryfixture.h"
#include "core/appstate.h"
#include "core/pendingsteps.h"
#include "core/settings.h"
#include "killedlibrary.h"
#include "library/hitdatabase.h"
#include "platform/appfolder.h"
#include "platform/settingsstore.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
const QString Key = QStringLiteral("Software\\Velmont\\Quillora");

QJsonObject storedValues()
{
    QFile file(SettingsStoreFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object()["keys"].toObject()[Key].toObject()["values"].toObject();
}

// Backups beside the library, as full paths.
QStringList libraryBackups()
{
    QStringList paths;
    const QDir folder(ApplicationFolder());
    for (const QString &name : folder.entryList({"MP3-*.mdb"}, QDir::Files))
        paths.append(folder.filePath(name));
    return paths;
}
} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        env.reset(new TestEnvironment);
        settings().SettingsKey = BuildSettingsKey();
        appState().CurrentVersion = QStringLiteral("1.0.0");
    }

    // Before the next environment is made: it would lie inside this one's folder.
    void cleanup() { env.reset(); }

    void settingsKeyNamesCompanyAndProduct()
    {
        QCOMPARE(BuildSettingsKey(), Key);
        QVERIFY(SettingsStoreFile().startsWith(env->path("config")));
    }

    void storeKeepsTextAndNumbersApart()
    {
        QVERIFY(!KeyExists(HKEY_CURRENT_USER, Key));
        QVERIFY(!WriteValue(HKEY_CURRENT_USER, Key, "dataPath", QStringLiteral("/x"))); // never creates the key
        QVERIFY(CreateSettingsKey(HKEY_CURRENT_USER, Key, "class"));
        QVERIFY(!CreateSettingsKey(HKEY_CURRENT_USER, Key, "class")); // existed already
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "text", QStringLiteral("42")));
        QVERIFY(WriteValue(HKEY_CURRENT_USER, Key, "number", qint32(70000)));

        QString text = "unchanged";
        QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "number", text));
        QCOMPARE(text, QStringLiteral("70000"));
        qint32 wide = 0;
        QVERIFY(ReadValue(HKEY_CURRENT_USER, Key, "number", wide));
        QCOMPARE(wide, 70000);
        qint16 narrow = 5;
        QVERIFY(!ReadValue(HKEY_CURRENT_USER, Key, "number", narrow)); // does not fit 16 bits
        QCOMPARE(narrow, qint16(5));
        QVERIFY(!ReadValue(HKEY_CURRENT_USER, Key, "missing", text));
        QCOMPARE(text, QStringLiteral("70000"));

        QCOMPARE(storedValues()["text"].toObject()["type"].toString(), QStringLiteral("REG_SZ"));
        QCOMPARE(storedValues()["number"].toObject()["type"].toString(), QStringLiteral("REG_DWORD"));
        QVERIFY(DeleteKey(HKEY_CURRENT_USER, Key));
        QVERIFY(!DeleteKey(HKEY_CURRENT_USER, Key));
    }

    void damagedStoreReadsAsNoKey()
    {
        QDir().mkpath(QFileInfo(SettingsStoreFile()).absolutePath());
        QFile file(SettingsStoreFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"keys\": {\"Software\\\\Velmont");
        file.close();
        QVERIFY(!KeyExists(HKEY_CURRENT_USER, Key));
        QVERIFY(CreateSettingsKey(HKEY_CURRENT_USER, Key, "class"));
        QVERIFY(KeyExists(HKEY_CURRENT_USER, Key));
    }

    void defaultsWriteElevenValues()
    {
        appState().BurnSpeed = 4;
        WriteDefaultSettings();
        const QJsonObject values = storedValues();
        QCOMPARE(values.size(), 11);
        QVERIFY(!values.contains("version"));
        QCOMPARE(values["dataPath"].toObject()["data"].toString(), ApplicationFolder());
        QCOMPARE(values["tempPath"].toObject()["data"].toString(), QDir::tempPath());
        QCOMPARE(values["BurnSpeed"].toObject()["data"].toInt(), 4);
        QCOMPARE(values["PreConvertAll"].toObject()["data"].toInt(), 1);
        QCOMPARE(values["chkdDrive"].toObject()["data"].toInt(), 1);
        QCOMPARE(values["StartWiz"].toObject()["type"].toString(), QStringLiteral("REG_DWORD"));
        QVERIFY(settings().RunSetupWizard);
        QCOMPARE(settings().StoredVersion, QStringLiteral("1.0.0"));
    }

    void keyWithOnlyDataPathKeepsTheRest()
    {
        CreateSettingsKey(HKEY_CURRENT_USER, Key, "class");
        WriteValue(HKEY_CURRENT_USER, Key, "dataPath", QStringLiteral("/music"));
        Settings &s = settings();
        s.tempPath = "/previous";
        s.BrennerIndex = 3;
        s.PreConvertAll = s.StartWiz = s.UpdateWiz = true;
        s.RunSetupWizard = true;
        ReadSettings();
        QCOMPARE(s.dataPath, QStringLiteral("/music"));
        QCOMPARE(s.tempPath, QStringLiteral("/previous"));
        QCOMPARE(s.BrennerIndex, qint16(3));
        QVERIFY(!s.PreConvertAll && !s.StartWiz && !s.UpdateWiz);
        QVERIFY(!s.RunSetupWizard);
    }

    void writeSettingsNeverTouchesVersionOrAMissingKey()
    {
        WriteDefaultSettings();
        WriteValue(HKEY_CURRENT_USER, Key, "version", QStringLiteral("0.9"));
        settings().StoredVersion = "2.0";
        WriteSettings();
        QCOMPARE(storedValues()["version"].toObject()["data"].toString(), QStringLiteral("0.9"));

        QVERIFY(DeleteSettings());
        WriteSettings();
        QVERIFY(!KeyExists(HKEY_CURRENT_USER, Key));
    }

    void resetMovesTheLibraryAside()
    {
        const QString library = QDir(ApplicationFolder()).filePath("MP3.mdb");
        QFile file(library);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("my library");
        file.close();
        WriteDefaultSettings();
        QVERIFY(!QFile::exists(library));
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
        QVERIFY(leaveLibraryAsKilled({"Uno", "Dos", "Tres"}));
        QVERIFY(QFileInfo(library + "-wal").size() > 0);
        WriteDefaultSettings();
        const QStringList backups = libraryBackups();
        QCOMPARE(backups.size(), 1);
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QVERIFY2(!QFile::exists(library + suffix), suffix);
        const LibraryFileFacts old = readLibraryFile(backups.first());
        QCOMPARE(old.integrity, QStringLiteral("ok"));
        QCOMPARE(old.files, 3);

        QVERIFY(OpenHitDatabase());
        CloseHitDatabase();
        const LibraryFileFacts fresh = readLibraryFile(library);
        QCOMPARE(fresh.integrity, QStringLiteral("ok"));
        QCOMPARE(fresh.files, 0);
        QCOMPARE(fresh.categories, 25);
    }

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
        if (!change.isEmpty())
            QVERIFY(Fixture::run(change).isActive());
        CloseHitDatabase();
        const QString moved = WriteDefaultSettings();
        QCOMPARE(libraryBackups(), backup ? QStringList{moved} : QStringList());
        QCOMPARE(moved.isEmpty(), !backup);
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QVERIFY2(!QFile::exists(HitDatabasePath() + suffix), suffix);
    }

private:
    std::unique_ptr<TestEnvironment> env;
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
