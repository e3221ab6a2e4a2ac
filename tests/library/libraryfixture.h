/*
 * Writes and reads library rows straight through HitDB with prepared statements. run does the
 * work, insert returns the new row's number, and the add helpers fill the remaining columns with
 * fixed neutral values.
 */
#pragma once

// Rows written straight into the open library, for test set-ups.

#include "library/librarydb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

namespace fixture {

// Values are bound by position to the ? marks in order. A failed statement only gets a warning,
// and the query is returned anyway.
inline QSqlQuery run(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(HitDB());
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        qWarning("fixture SQL failed: %s", qPrintable(query.lastError().text()));
    return query;
}

inline qint32 insert(const QString &sql, const QVariantList &values)
{
    // When the statement fails there is no id, and toInt gives 0.
    return run(sql, values).lastInsertId().toInt();
}

inline qint32 addFile(const QString &title, const QString &path, qint32 category = 1, bool mp3 = true,
                      qint32 time = 0, qint32 size = 0, const QString &interpret = QString(""))
{
    // TypeMP3 is -1 for MP3 and 0 otherwise. The default interpret is an empty but non-null
    // string, so the column holds '' rather than NULL.
    return insert("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, Size, Time, Info)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, '')",
                  {title, path, mp3 ? -1 : 0, category, interpret, size, time});
}

inline qint32 addLink(const QString &name, const QString &url, qint32 category, const QString &lastAccess)
{
    return insert("INSERT INTO Links (Name, URL, Kategorie, LastAccess, Info) VALUES (?, ?, ?, ?, '')",
                  {name, url, category, lastAccess});
}

inline qint32 addCategory(const QString &name, qint32 parent, const QString &icon = QString(""))
{
    return insert("INSERT INTO Kategories (Name, Parent, Size, Date, Info, Icon) VALUES (?, ?, 0, '01/01/2024', '', ?)",
                  {name, parent, icon});
}

inline qint32 addCDImage(const QString &name, bool burned = false)
{
    // Burned follows the same -1/0 rule, and Time starts at 0.
    return insert("INSERT INTO CDProf (Name, Time, Burned, Date, Info) VALUES (?, 0, ?, '01/01/2024', '')",
                  {name, burned ? -1 : 0});
}

inline void addTrack(qint32 cd, qint32 file, qint32 pos)
{
    run("INSERT INTO CDFiles (CDNr, FileNr, Pos, Normalize) VALUES (?, ?, ?, 0)", {cd, file, pos});
}

inline QVariant scalar(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = run(sql, values);
    // An invalid QVariant when the query returns no row.
    return query.next() ? query.value(0) : QVariant();
}

inline QVariantList column(const QString &sql, const QVariantList &values = {})
{
    QVariantList result;
    QSqlQuery query = run(sql, values);
    while (query.next())
        result.append(query.value(0));
    return result;
}

} // namespace fixture
