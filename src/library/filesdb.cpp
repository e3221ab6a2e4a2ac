#include "library/filesdb.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// An empty text is stored as "", never as NULL: the views pass over rows
// with NULL fields.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : fieldText(text);
}

} // namespace

namespace FilesDb {

bool insertFile(const FileRow &row)
{
    QSqlQuery query(HitDB());
    query.prepare(QStringLiteral("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\","
                                 " Info) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    query.bindValue(0, stored(row.Title));
    query.bindValue(1, stored(row.Path));
    query.bindValue(2, row.TypeMP3 ? StoredTrue : 0);
    query.bindValue(3, row.Kategorie);
    query.bindValue(4, stored(row.Interpret));
    query.bindValue(5, row.Size);
    query.bindValue(6, row.Time);
    query.bindValue(7, stored(row.Info));
    return query.exec();
}

} // namespace FilesDb
