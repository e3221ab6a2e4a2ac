/*
 * Runs the CD pane's SQL on CDFiles with bound values. Every statement passes one file-wide error
 * variable to SqlRun, and lastError reads it back. moveTrack runs in three steps: it parks the
 * moving row at Pos 0, shifts the rows in between by one, and then puts the parked row on its
 * target. Before each step it logs a readable text of that step.
 */
#include "cdimages/cdpanedb.h"

#include "core/debuglog.h"
#include "library/sqlrun.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Every SqlRun call in this file receives this variable, and lastError returns whatever the latest
// call left in it.
int g_lastError = 0;

// logText is only for the log and has its values written in. The statement that actually runs
// binds its values.
bool runLogged(const QString &logText, const QString &statement, std::initializer_list<QVariant> values)
{
    WriteLog(logText);
    return SqlRun::runWith(statement, values, g_lastError);
}

} // namespace

namespace CDPaneDb {

int lastError()
{
    return g_lastError;
}

bool setNormalize(qint32 cdNr, qint32 pos, bool on)
{
    // The rowid subquery limits the change to the first row at that place, the one with the lowest
    // rowid, so a second row with the same Pos keeps its mark.
    return SqlRun::runWith(QStringLiteral("UPDATE CDFiles SET Normalize=? WHERE rowid=(SELECT rowid FROM CDFiles"
                                          " WHERE CDNr=? AND Pos=? ORDER BY rowid LIMIT 1)"),
                           {on ? StoredTrue : 0, cdNr, pos}, g_lastError);
}

bool moveTrack(qint32 cdNr, qint32 from, qint32 to)
{
    const QString image = QString::number(cdNr);
    // Pos 0 acts as a parking place. It takes the moving track out of the range that the next step
    // shifts.
    if (!runLogged(QStringLiteral("update CDFiles set Pos=0 where Pos=%1 and CDNr=%2").arg(from).arg(image),
                   QStringLiteral("UPDATE CDFiles SET Pos=0 WHERE Pos=? AND CDNr=?"), {from, cdNr}))
        return false;
    // Moving 2 to 5 is a move down: rows 3..5 each go one lower to 2..4, which frees 5. Moving 5
    // to 2 shifts rows 2..4 one higher to 3..5, which frees 2.
    const bool down = from < to;
    const qint32 low = down ? from + 1 : to;
    const qint32 high = down ? to : from - 1;
    const QString shift = down ? QStringLiteral("Pos-1") : QStringLiteral("Pos+1");
    if (!runLogged(QStringLiteral("update CDFiles set Pos=%1 where Pos between %2 and %3 and CDNr=%4")
                       .arg(shift)
                       .arg(low)
                       .arg(high)
                       .arg(image),
                   QStringLiteral("UPDATE CDFiles SET Pos=Pos+? WHERE Pos BETWEEN ? AND ? AND CDNr=?"),
                   {down ? -1 : 1, low, high, cdNr}))
        return false;
    // The parked row takes the target place that the shift has just freed.
    return runLogged(QStringLiteral("update CDFiles set Pos=%1 where Pos=0 and CDNr=%2").arg(to).arg(image),
                     QStringLiteral("UPDATE CDFiles SET Pos=? WHERE Pos=0 AND CDNr=?"), {to, cdNr});
}

QList<PropertyTrack> propertyTracks(qint32 cdNr)
{
    QList<PropertyTrack> tracks;
    // The join with Kategories leaves out tracks whose category no longer exists. Ordering by
    // rowid after Pos keeps rows with equal positions in insertion order.
    QSqlQuery query =
        SqlRun::prepared(QStringLiteral("SELECT Files.Title, Files.Interpret, Files.TypeMP3, Files.\"Time\""
                                        " FROM Files, CDFiles, Kategories WHERE Kategories.Nr=Files.Kategorie"
                                        " AND Files.Nr=CDFiles.FileNr AND CDFiles.CDNr=?"
                                        " ORDER BY CDFiles.Pos, CDFiles.rowid"));
    query.bindValue(0, cdNr);
    if (!SqlRun::run(query, g_lastError))
        return tracks;
    while (query.next())
        tracks.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() != 0,
                       query.value(3).toInt()});
    return tracks;
}

} // namespace CDPaneDb
