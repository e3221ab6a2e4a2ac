/*
 * Tests how the library database is opened. A first start must build the exact schema: the tables
 * in creation order, the declared column types, defaults, NOT NULL flags, the default rows and the
 * lookup indexes. Reopening must keep existing data, and an older library must gain the CDs'
 * options table. Damaged, foreign or incompatible files must be refused and left byte for byte as
 * they were. The open library must also be held exclusively, and the native query reader must
 * return what the Qt driver returns. Each test builds its own TestEnvironment, and cleanup()
 * closes the database after each one, so every test starts from a fresh home.
 */
#include "categoryfixture.h"
#include "core/texts.h"
#include "killedlibrary.h"
#include "library/addsoundfile.h"
#include "library/hitdatabase.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "library/sqlrun.h"
#include "testenv.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QSqlDriver>
#include <QtTest>

namespace {

struct FieldInfo {
    QString name;
    QString type;
    QVariant defaultValue;
    bool notNull;
};

QList<FieldInfo> tableInfo(const QString &table)
{
    QList<FieldInfo> fields;
    QSqlQuery query = Fixture::run("PRAGMA table_info(" + table + ")");
    while (query.next())
        fields.append({query.value(1).toString(), query.value(2).toString(), query.value(4), query.value(3).toBool()});
    return fields;
}

// Returns an empty array when the file cannot be opened, so two unreadable files compare equal.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs statements on the library file of the environment (built first) on a
// connection of its own, as another program would change it.
void changeLibrary(const QStringList &statements)
{
    // The library must be closed before another connection can change it, because an open library
    // is held exclusively (see openLibraryIsHeldExclusively).
    QVERIFY(OpenHitDatabase());
    CloseHitDatabase();
    {
        // A named connection keeps the default connection untouched, and the inner scope ends the
        // handle before removeDatabase so Qt does not warn that the connection is still in use.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(HitDatabasePath());
        QVERIFY(other.open());
        for (const QString &statement : statements)
            QVERIFY2(QSqlQuery(other).exec(statement), qPrintable(statement));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
}

// Truncate replaces any earlier content, so the file holds exactly the given bytes; an empty array
// leaves a zero-length file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class tst_HitDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, failing ones included, so a library left open cannot stay
    // locked into the next test.
    void cleanup() { CloseHitDatabase(); }

    // The expected list is ordered by rowid in sqlite_master, which follows the order in which the
    // tables were created.
    void firstStartCreatesSixTablesInOrder()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        QVERIFY(library().DatabaseOpen);
        QVERIFY(QFile::exists(env.home() + "/MP3.mdb"));
        // The NOT LIKE filter drops SQLite's own tables, such as sqlite_sequence, which
        // AUTOINCREMENT creates.
        const QVariantList tables = Fixture::columnValues(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY rowid");
        // The six of the library, then the remembered volumes and the CDs'
        // sound options, added on open.
        QCOMPARE(
            tables,
            (QVariantList{"CDFiles", "CDProf", "Favoriten", "Files", "Kategories", "Links", "Volumes", "CDOptions"}));
    }

    // One row per table: the column names in declaration order and the types exactly as declared,
    // sizes included.
    void fieldsAsTabled_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("CDFiles") << "CDFiles" << QStringList{"CDNr", "FileNr", "Pos", "Normalize"}
                                 << QStringList{"INTEGER", "INTEGER", "SMALLINT", "INTEGER"};
        QTest::newRow("CDProf") << "CDProf" << QStringList{"Nr", "Name", "Time", "Burned", "Date", "Info"}
                                << QStringList{"INTEGER", "TEXT(255)", "INTEGER", "INTEGER", "TEXT(20)", "TEXT(255)"};
        QTest::newRow("Favoriten") << "Favoriten" << QStringList{"Nr", "Key", "Type", "Target"}
                                   << QStringList{"INTEGER", "TEXT(50)", "SMALLINT", "TEXT(255)"};
        QTest::newRow("Files") << "Files" << QStringList{"Nr",        "Title", "Path", "TypeMP3", "Kategorie",
                                                         "Interpret", "Size",  "Time", "Info"}
                               << QStringList{"INTEGER",   "TEXT(255)", "TEXT(255)", "INTEGER",  "INTEGER",
                                              "TEXT(255)", "INTEGER",   "INTEGER",   "TEXT(255)"};
        QTest::newRow("Kategories") << "Kategories"
                                    << QStringList{"Nr", "Name", "Parent", "Size", "Date", "Info", "Icon"}
                                    << QStringList{"INTEGER",  "TEXT(255)", "INTEGER",  "INTEGER",
                                                   "TEXT(20)", "TEXT(255)", "TEXT(255)"};
        QTest::newRow("Links") << "Links" << QStringList{"Nr", "Name", "URL", "Kategorie", "LastAccess", "Info"}
                               << QStringList{"INTEGER", "TEXT(255)", "TEXT(255)", "INTEGER", "TEXT(20)", "TEXT(255)"};
        QTest::newRow("CDOptions") << "CDOptions" << QStringList{"CDNr", "TrackPause", "Level"}
                                   << QStringList{"INTEGER", "INTEGER", "INTEGER"};
    }

    // The declared types are compared as text, so "TEXT(255)" must not turn into plain "TEXT".
    void fieldsAsTabled()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, types);
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        const QList<FieldInfo> info = tableInfo(table);
        QStringList names;
        QStringList declared;
        for (const FieldInfo &field : info) {
            names << field.name;
            declared << field.type;
        }
        QCOMPARE(names, fields);
        QCOMPARE(declared, types);
    }

    // Indexes follow the declaration order checked in fieldsAsTabled: Files[3] is TypeMP3, [7] is
    // Time and [1] is Title; CDProf[2] is Time; Favoriten[1] is Key and [3] is Target. SQLite
    // reports defaults as their source text, so the default -1 reads back as "-1".
    void defaultsAndRequiredField()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        const QList<FieldInfo> files = tableInfo("Files");
        QCOMPARE(files[3].defaultValue.toString(), QString("-1")); // TypeMP3 true
        QCOMPARE(files[7].defaultValue.toString(), QString("0"));  // Time
        QVERIFY(files[1].defaultValue.isNull());
        QCOMPARE(tableInfo("CDProf")[2].defaultValue.toString(), QString("0"));
        QVERIFY(tableInfo("Favoriten")[1].notNull);
        QVERIFY(!tableInfo("Favoriten")[3].notNull);
    }

    // A first start seeds 25 root categories and one CD profile, and leaves the other four tables
    // empty.
    void defaultRows()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        QSqlQuery categories =
            Fixture::run("SELECT Nr, Name, Parent, Size, Date, Info, Icon FROM Kategories ORDER BY Nr");
        // The creation date is stored as text in day/month/year form, so the expected value is
        // today's date formatted the same way.
        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        int i = 0;
        // Rows are read in Nr order, so the counter doubles as the expected number: row 3 must
        // have Nr 3 and the name of text 2003.
        while (categories.next()) {
            ++i;
            QCOMPARE(categories.value(0).toInt(), i);
            QCOMPARE(categories.value(1).toString(), LoadText(qint16(2000 + i)));
            QCOMPARE(categories.value(2).toInt(), 0);
            QCOMPARE(categories.value(3).toInt(), 0);
            QCOMPARE(categories.value(4).toString(), today);
            QCOMPARE(categories.value(5).toString(), QString(""));
            QCOMPARE(categories.value(6).toString(), QString(""));
        }
        // Exactly 25 rows, numbered 1 to 25 with no gap.
        QCOMPARE(i, 25);
        QSqlQuery cd = Fixture::run("SELECT Nr, Name, Time, Burned, Date, Info FROM CDProf");
        QVERIFY(cd.next());
        QCOMPARE(cd.value(0).toInt(), 1);
        QCOMPARE(cd.value(1).toString(), QString("CD en curso"));
        QCOMPARE(cd.value(2).toInt(), 0);
        QCOMPARE(cd.value(3).toInt(), 0);
        // The default CD has no date yet, which is NULL rather than an empty string.
        QVERIFY(cd.value(4).isNull());
        QVERIFY(!cd.next());
        for (const char *table : {"Files", "CDFiles", "Links", "Favoriten"})
            QCOMPARE(Fixture::value(QString("SELECT count(*) FROM ") + table).toInt(), 0);
    }

    void lookupIndexesExist()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        const QVariantList indexed = Fixture::columnValues(
            "SELECT tbl_name || '.' || (SELECT name FROM pragma_index_info(i.name)) FROM sqlite_master i"
            " WHERE type='index' ORDER BY 1");
        QCOMPARE(indexed,
                 (QVariantList{"CDFiles.CDNr", "CDFiles.FileNr", "Files.Kategorie", "Files.Path", "Kategories.Parent",
                               "Links.Kategorie", "Volumes.MountPoint"}));
    }

    // Reopening must neither re-seed the default categories nor renumber anything.
    void existingFileOpensUnchanged()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        // With category 25 removed, the added one gets 26 rather than 25. The count of 25
        // afterwards is the 24 that remain plus the added one.
        Fixture::run("DELETE FROM Kategories WHERE Nr=25");
        const qint32 added = Fixture::addCategory("Mine", 0);
        CloseHitDatabase();
        QVERIFY(OpenHitDatabase());
        QCOMPARE(Fixture::value("SELECT count(*) FROM Kategories").toInt(), 25);
        QCOMPARE(Fixture::value("SELECT Name FROM Kategories WHERE Nr=?", {added}).toString(), QString("Mine"));
        QCOMPARE(added, 26); // numbers are never reused
    }

    // A library from before the CDs' sound options gains their table, empty,
    // and keeps every row it had; options stored later stay on reopening.
    void olderLibraryGainsCDOptions()
    {
        TestEnvironment env;
        // Dropping CDOptions imitates an older library. The inserts add a second CD (Nr 2, after
        // the default CD 1), a file (Nr 1) and a CDFiles row tying CD 2 to file 1 at position 1.
        changeLibrary({"DROP TABLE CDOptions",
                       "INSERT INTO CDProf (Name, \"Time\", Burned, Info) VALUES ('Viejo', 7, -1, '')",
                       "INSERT INTO Files (Title, Path, Kategorie, Interpret, \"Size\", \"Time\", Info)"
                       " VALUES ('t', '/m/t.mp3', 1, '', 1, 7, '')",
                       "INSERT INTO CDFiles VALUES (2, 1, 1, -1)"});
        // Folds every row of CDProf, CDFiles and Files, plus the category count, into one string,
        // so a single comparison shows whether opening changed any of them.
        const QString dump = "SELECT (SELECT group_concat(quote(Nr) || Name || \"Time\" || Burned, ';') FROM CDProf)"
                             " || (SELECT group_concat(CDNr || FileNr || Pos || Normalize, ';') FROM CDFiles)"
                             " || (SELECT group_concat(Nr || Title || Path, ';') FROM Files)"
                             " || (SELECT count(*) FROM Kategories)";
        QString before;
        {
            // The state before opening is read on a connection of its own, because OpenHitDatabase
            // would already add the table. The scope ends the query and the handle before
            // removeDatabase.
            QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "old");
            old.setDatabaseName(HitDatabasePath());
            QVERIFY(old.open());
            QSqlQuery query(old);
            QVERIFY(query.exec(dump) && query.next());
            before = query.value(0).toString();
        }
        QSqlDatabase::removeDatabase("old");
        // Guards against a dump that is empty or stale: the inserted CD must appear in it.
        QVERIFY(before.contains("Viejo"));
        QVERIFY(OpenHitDatabase());
        QCOMPARE(Fixture::value("SELECT count(*) FROM CDOptions").toInt(), 0);
        QCOMPARE(Fixture::value(dump).toString(), before);
        // Stores options for CD 2 (TrackPause 0, Level 2); a second open must neither clear them
        // nor alter the other rows.
        Fixture::run("INSERT INTO CDOptions VALUES (2, 0, 2)");
        CloseHitDatabase();
        QVERIFY(OpenHitDatabase());
        QCOMPARE(Fixture::value(dump).toString(), before);
        QCOMPARE(Fixture::value("SELECT TrackPause || '/' || Level FROM CDOptions WHERE CDNr=2").toString(),
                 QString("0/2"));
    }

    // Each kind names one way the library file can be unusable.
    void badFileIsRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("empty") << "empty";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("foreign database") << "foreign";
        QTest::newRow("header only") << "header";
        QTest::newRow("older layout") << "older";
        QTest::newRow("a column this program does not fill") << "required";
        QTest::newRow("numbers not given by the engine") << "unnumbered";
    }

    // Each branch prepares the file at the library path. Its digest and size are then taken, and
    // opening must fail with the flag clear, the connection closed and the file untouched.
    void badFileIsRefusedAndLeftAlone()
    {
        QFETCH(QString, kind);
        TestEnvironment env;
        const QString path = env.home() + "/MP3.mdb";
        if (kind == "garbage") {
            // 30 bytes repeated 100 times give a 3000-byte file that does not begin with the
            // SQLite header.
            writeFile(path, QByteArray("Standard Jet DB\0\0\0 not for us", 30).repeated(100));
        } else if (kind == "empty") {
            writeFile(path, QByteArray());
        } else if (kind == "header") {
            // A valid 16-byte SQLite header followed by 2000 bytes of 0xFF, which is not a usable
            // database body.
            writeFile(path, QByteArray("SQLite format 3\0", 16) + QByteArray(2000, '\xff'));
        } else if (kind == "truncated") {
            // 3000 rows in one transaction make the file span many pages, so cutting it to half
            // its size leaves a database whose pages are missing.
            QVERIFY(OpenHitDatabase());
            {
                Transaction transaction(HitDB());
                for (int i = 0; i < 3000; ++i)
                    Fixture::addFile({QString("Title %1").arg(i), QString("/music/%1.mp3").arg(i)});
                QVERIFY(transaction.commit());
            }
            CloseHitDatabase();
            QFile file(path);
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == "older") {
            // An older layout: the Files table lacks its Interpret column.
            changeLibrary({"ALTER TABLE Files DROP COLUMN Interpret"});
        } else if (kind == "required") {
            // Links is rebuilt with an extra NOT NULL column that has no default, so rows inserted
            // without that column would be rejected. Compare
            // optionalColumnOfAnotherLayoutIsAccepted, where the extra columns are nullable or
            // have a default.
            changeLibrary({"ALTER TABLE Links RENAME TO OldLinks",
                           "CREATE TABLE Links (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(255), URL TEXT(255),"
                           " Kategorie INTEGER, LastAccess TEXT(20), Info TEXT(255), Rating INTEGER NOT NULL)",
                           "DROP TABLE OldLinks"});
        } else if (kind == "unnumbered") {
            // Files keeps its columns, but Nr is a plain INTEGER instead of an autoincrement key,
            // so the engine would not number new rows.
            changeLibrary({"DROP TABLE Files",
                           "CREATE TABLE Files (Nr INTEGER, Title TEXT(255), Path TEXT(255), TypeMP3 INTEGER,"
                           " Kategorie INTEGER, Interpret TEXT(255), \"Size\" INTEGER, \"Time\" INTEGER,"
                           " Info TEXT(255))"});
        } else {
            // A valid SQLite database holding only an unrelated table. Assigning an empty
            // QSqlDatabase drops the last handle before removeDatabase.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery(other).exec("CREATE TABLE Accounts (Id INTEGER, Owner TEXT)");
            other.close();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase("foreign");
        }
        const QByteArray before = fileDigest(path);
        const qint64 size = QFileInfo(path).size();
        // Refusal must leave nothing half-open: the return value, the library flag and the
        // connection all agree.
        QVERIFY(!OpenHitDatabase());
        QVERIFY(!library().DatabaseOpen);
        QVERIFY(!HitDB().isOpen());
        // Size and SHA-256 both unchanged show that a refused file is neither rewritten nor
        // repaired.
        QCOMPARE(QFileInfo(path).size(), size);
        QCOMPARE(fileDigest(path), before);
    }

    // A column of a newer layout that takes our rows without it is no reason
    // to refuse the library.
    void optionalColumnOfAnotherLayoutIsAccepted()
    {
        TestEnvironment env;
        // Rating is nullable, and Seen is NOT NULL but has a default, so rows written without
        // either column still insert.
        changeLibrary({"ALTER TABLE Files ADD COLUMN Rating INTEGER",
                       "ALTER TABLE Links ADD COLUMN Seen INTEGER"
                       " NOT NULL DEFAULT 0"});
        QVERIFY(OpenHitDatabase());
        // Adding a sound file proves inserts into Files work with the extra column present.
        QVERIFY(AddSoundFile(Fixture::makeFile(env.path("music"), "uno.mp3")));
        QCOMPARE(Fixture::value("SELECT count(*) FROM Files").toInt(), 1);
    }

    // The log of a library whose file is gone (removed by hand after a
    // kill) is not played into the new library, and is kept aside.
    void newLibraryIsNotMadeBesideAnOldLog()
    {
        TestEnvironment env;
        // After leaveLibraryAsKilled and removing the library file, the open must build a fresh,
        // consistent library with the 25 default categories and no files.
        QVERIFY(leaveLibraryAsKilled({"Uno", "Dos"}));
        QVERIFY(QFile::remove(HitDatabasePath()));
        QVERIFY(OpenHitDatabase());
        QCOMPARE(Fixture::value("PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(Fixture::value("SELECT count(*) FROM Files").toInt(), 0);
        QCOMPARE(Fixture::value("SELECT count(*) FROM Kategories").toInt(), 25);
        CloseHitDatabase();
        // Exactly one non-empty file matching MP3-*.mdb-wal must remain in the home folder.
        const QStringList aside = QDir(env.home()).entryList({"MP3-*.mdb-wal"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo(env.home() + "/" + aside.first()).size() > 0);
    }

    // Another connection holding the library file makes the open fail, and once it lets go the
    // open succeeds again.
    void heldByAnotherConnectionFails()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        CloseHitDatabase();
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
            holder.setDatabaseName(env.home() + "/MP3.mdb");
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            // In SQLite's EXCLUSIVE locking mode, a connection keeps the lock it took for BEGIN
            // EXCLUSIVE after COMMIT, until the connection closes. The holder therefore keeps the
            // file locked from here on.
            QVERIFY(lock.exec("PRAGMA locking_mode=EXCLUSIVE"));
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            QVERIFY(lock.exec("COMMIT"));
            QVERIFY(!OpenHitDatabase());
            QVERIFY(!library().DatabaseOpen);
            holder.close();
        }
        // Once the holder is closed and removed, the lock is gone and the open must succeed.
        QSqlDatabase::removeDatabase("holder");
        QVERIFY(OpenHitDatabase());
    }

    void openLibraryIsHeldExclusively()
    {
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        {
            QSqlDatabase intruder = QSqlDatabase::addDatabase("QSQLITE", "intruder");
            intruder.setDatabaseName(env.home() + "/MP3.mdb");
            // A busy timeout of 0 makes the intruder's read fail at once instead of waiting for
            // the lock.
            intruder.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
            // SQLite opens the file without reading it, so opening the connection succeeds; only
            // the query meets the lock.
            QVERIFY(intruder.open());
            QSqlQuery read(intruder);
            QVERIFY(!read.exec("SELECT count(*) FROM Files"));
            intruder.close();
        }
        QSqlDatabase::removeDatabase("intruder");
        CloseHitDatabase();
        QVERIFY(!HitDB().isOpen());
    }

    void unreadableExistingFileIsNotReplaced()
    {
        TestEnvironment env;
        const QString path = env.home() + "/MP3.mdb";
        // A directory at the library path cannot be read as a database.
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        QVERIFY(!OpenHitDatabase());
        QVERIFY(QFileInfo(path).isDir());
        // Beyond refusing, the open must leave the directory in place and no ".new" file beside
        // it.
        QVERIFY(!QFile::exists(path + ".new"));
    }

    // The long lists read past Qt's driver; a field of any stored kind must
    // read as the driver and QVariant would read it.
    void nativeReadsLikeTheDriver_data()
    {
        // The expressions cover every SQLite storage class (integer, real, text, blob, null). Edge
        // cases include a value beyond 32 bits, reals below and at one half, numeric text with and
        // without padding, text starting with digits, non-ASCII text and the empty string.
        QTest::addColumn<QString>("expression");
        QTest::newRow("integer") << "61000";
        QTest::newRow("negative") << "-7";
        QTest::newRow("beyond 32 bits") << "4294967297";
        QTest::newRow("real below half") << "1500.4";
        QTest::newRow("real at half") << "2.5";
        QTest::newRow("numeric text") << "'123'";
        QTest::newRow("padded text") << "' 42 '";
        QTest::newRow("word") << "'Ñandú ´x'";
        QTest::newRow("number then word") << "'12abc'";
        QTest::newRow("empty text") << "''";
        QTest::newRow("blob") << "CAST('77' AS BLOB)";
        QTest::newRow("null") << "NULL";
    }

    // The same one-parameter statement runs once through the Qt driver and once through
    // NativeQuery. "WHERE 1=?" yields its single row only when 1 is bound, so both paths must bind
    // the parameter. Null-ness, toInt() and toString() must match, and there must be exactly one
    // row.
    void nativeReadsLikeTheDriver()
    {
        QFETCH(QString, expression);
        TestEnvironment env;
        QVERIFY(OpenHitDatabase());
        const QString statement = "SELECT " + expression + " WHERE 1=?";
        QSqlQuery driver = SqlRun::prepared(statement);
        driver.bindValue(0, 1);
        QVERIFY(driver.exec());
        QVERIFY(driver.next());
        SqlRun::NativeQuery native(statement);
        native.bindValue(0, 1);
        QVERIFY(native.isValid());
        QVERIFY(native.next());
        QCOMPARE(native.isNull(0), driver.isNull(0));
        QCOMPARE(native.value(0).toInt(), driver.value(0).toInt());
        QCOMPARE(native.value(0).toString(), driver.value(0).toString());
        QVERIFY(!native.next());
    }
};

// GUI-less main: these tests need only a core application, not widgets.
QTEST_GUILESS_MAIN(tst_HitDatabase)
#include "tst_hitdatabase.moc"
