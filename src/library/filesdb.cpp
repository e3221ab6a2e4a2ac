#include "library/filesdb.h"

#include "library/sqlrun.h"

#include <QVariant>

namespace {

// An empty text is stored as "", never as NULL: the views pass over rows
// with NULL fields.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : fieldText(text);
}

} // namespace

FileInserter::FileInserter()
    : m_query(HitDB())
{
    m_query.prepare(QStringLiteral("INSERT INTO Files (Title, Path, TypeMP3, Kategorie, Interpret, \"Size\", \"Time\","
                                   " Info) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
}

bool FileInserter::insert(const FileRow &row)
{
    m_query.bindValue(0, stored(row.Title));
    m_query.bindValue(1, stored(row.Path));
    m_query.bindValue(2, row.TypeMP3 ? StoredTrue : 0);
    m_query.bindValue(3, row.Kategorie);
    m_query.bindValue(4, stored(row.Interpret));
    m_query.bindValue(5, row.Size);
    m_query.bindValue(6, row.Time);
    m_query.bindValue(7, stored(row.Info));
    if (!SqlRun::run(m_query, m_lastError))
        return false;
    // A volume that is not remembered only loses the file its protection.
    m_volumes.record(row.Path);
    return true;
}
