/*
 * Inserts rows for files, CD images and image tracks directly into the open library with prepared
 * statements, and reads them back for the tests to compare. StoredTrack with its toString lets
 * QCOMPARE print readable track lists when they differ, and scalar backs the single-value reads. A
 * failed insert or statement ends the run through qFatal, while a failed read gives -1 or an empty
 * list. HitDB must be open before any call.
 */
#pragma once

// The stored rows of the CD image tests: files, images and tracks made in
// code, and direct reads of what the library holds. Needs an open library.

#include "library/librarydb.h"

#include <QSqlQuery>
#include <QVariant>
#include <QtTest>

struct StoredTrack {
    qint32 fileNr = 0;
    qint32 pos = 0;
    bool normalize = false;
    bool operator==(const StoredTrack &o) const
    {
        return fileNr == o.fileNr && pos == o.pos && normalize == o.normalize;
    }
};

// QTest uses this to print StoredTrack values when a QCOMPARE fails; QTest::toString gives back a
// newly allocated string that the test framework frees.
inline char *toString(const StoredTrack &t)
{
    return QTest::toString(QStringLiteral("(file %1, pos %2, norm %3)").arg(t.fileNr).arg(t.pos).arg(t.normalize));
}

class CDTestRows {
public:
    qint32 addFile(const QString &title, qint32 timeMs, const QString &path = QString(), qint32 category = 1)
    {
        QSqlQuery query(HitDB());
        query.prepare("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\", Info)"
                      " VALUES (?, ?, ?, ?, 'Artista', 1048576, ?, '')");
        query.addBindValue(title);
        // A file added without a path gets "/nowhere/<title>.wav". TypeMP3 is -1 only when the
        // path ends in ".mp3", and 0 otherwise.
        query.addBindValue(path.isEmpty() ? QStringLiteral("/nowhere/") + title + ".wav" : path);
        query.addBindValue(path.endsWith(".mp3") ? -1 : 0);
        query.addBindValue(category);
        query.addBindValue(timeMs);
        if (!query.exec())
            qFatal("file row not added");
        // The new row's id is what the other helpers and the tests use as its number.
        return query.lastInsertId().toInt();
    }

    qint32 addImage(const QString &name)
    {
        QSqlQuery query(HitDB());
        query.prepare("INSERT INTO CDProf (Name, \"Time\", Burned, Info) VALUES (?, 0, 0, '')");
        query.addBindValue(name);
        if (!query.exec())
            qFatal("image row not added");
        return query.lastInsertId().toInt();
    }

    // Raw rows, as another tool might leave them; Time follows the sum.
    void addTrack(qint32 cdNr, qint32 fileNr, qint32 pos, bool normalize = false)
    {
        QSqlQuery query(HitDB());
        query.prepare("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, ?)");
        query.addBindValue(cdNr);
        query.addBindValue(fileNr);
        query.addBindValue(pos);
        // A true flag is stored as StoredTrue rather than 1; false is stored as 0.
        query.addBindValue(normalize ? StoredTrue : 0);
        if (!query.exec())
            qFatal("track row not added");
        // This recomputes Time for every image, not only cdNr, as the sum of its tracks' file
        // times. An image without tracks gets 0 through coalesce.
        exec(QStringLiteral("UPDATE CDProf SET \"Time\" = (SELECT coalesce(sum(f.\"Time\"), 0) FROM CDFiles c"
                            " JOIN Files f ON f.Nr = c.FileNr WHERE c.CDNr = CDProf.Nr)"));
    }

    static void exec(const QString &statement)
    {
        QSqlQuery query(HitDB());
        if (!query.exec(statement))
            qFatal("statement failed");
    }

    static QList<StoredTrack> tracks(qint32 cdNr)
    {
        QList<StoredTrack> rows;
        QSqlQuery query(HitDB());
        // rowid breaks ties between duplicate Pos values, so rows with the same Pos keep their
        // insertion order.
        query.prepare("SELECT FileNr, Pos, Normalize FROM CDFiles WHERE CDNr=? ORDER BY Pos, rowid");
        query.addBindValue(cdNr);
        query.exec();
        while (query.next())
            rows.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt() != 0});
        return rows;
    }

    static qint32 scalar(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery query(HitDB());
        query.prepare(statement);
        for (const QVariant &v : values)
            query.addBindValue(v);
        // For example, imageNr of a name with no row gives -1, as does a statement that fails.
        if (!query.exec() || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    static qint32 imageTime(qint32 cdNr)
    {
        return scalar(QStringLiteral("SELECT \"Time\" FROM CDProf WHERE Nr=?"), {cdNr});
    }

    static qint32 imageNr(const QString &name)
    {
        return scalar(QStringLiteral("SELECT Nr FROM CDProf WHERE Name=?"), {name});
    }

    static qint32 imageCount() { return scalar(QStringLiteral("SELECT count(*) FROM CDProf")); }
};
