/*
 * Builds the text export of an image: header lines with the name, the stored time and the burn
 * date, then one tab-separated line per track. The lines are joined with CR LF for the clipboard,
 * or as UTF-8 bytes for a file, which QSaveFile writes whole. Stored dates are read day first:
 * full timestamps are tried before the library's own date reader.
 */
#include "cdimages/textexport.h"

#include "cdimages/cdimagesdb.h"
#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/librarydates.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace {

// CR LF line ends are used on every platform.
const QString LineEnd = QStringLiteral("\r\n");

// Tabs and line breaks would break the columns and lines of the list.
QString oneLine(QString text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    return text.replace(breaks, QStringLiteral(" "));
}

QString trackLine(const CDTrackRow &track)
{
    // The columns are position, time, and then the performer and title, for example 3, tab, the
    // time, tab, [Artist]: "Song".
    QString line =
        QString::number(track.Position) + QLatin1Char('\t') + MsToTimeString(track.file.Time) + QLatin1Char('\t');
    // Without a performer, the brackets and the colon are left out.
    if (!track.file.Interpret.isEmpty())
        line += QLatin1Char('[') + oneLine(track.file.Interpret) + QStringLiteral("]: ");
    return line + QLatin1Char('"') + oneLine(track.file.Title) + QLatin1Char('"');
}

} // namespace

QDateTime ExportDateFromText(const QString &stored)
{
    const QString text = stored.trimmed();
    // Zero-padded forms are tried first, then forms that accept one-digit day, month and hour.
    // Each pair tries the form with seconds before the one without.
    for (const char *format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "d/M/yyyy h:mm:ss", "d/M/yyyy h:mm"}) {
        const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    // Text without a time of day goes to the library's date reader and is placed at midnight.
    const QDate date = LibraryDateFromText(text);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

QStringList CDTrackListLines(qint32 cdNr)
{
    // A number of zero or below is never an image, so the store is not asked.
    if (cdNr <= 0)
        return {};
    const std::optional<CDProfRow> image = CDImagesDb::imageByNr(cdNr);
    if (!image)
        return {};
    const QDateTime burned = ExportDateFromText(CDImagesDb::imageDate(cdNr).value_or(QString()));
    // The fourth, empty line separates the header from the track lines.
    QStringList lines{LoadText(4062) + oneLine(image->Name), LoadText(4063) + MsToTimeString(image->Time),
                      LoadText(4064)
                          + (burned.isValid() ? burned.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString()),
                      QString()};
    CDImagesDb::visitTracks(cdNr, [&lines](const CDTrackRow &track) { lines << trackLine(track); });
    return lines;
}

QString ClipboardExportText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + LineEnd;
    return text;
}

QByteArray FileExportBytes(const QStringList &lines)
{
    // Three more CR LF pairs follow the one that already ends the last line.
    return (ClipboardExportText(lines) + LineEnd + LineEnd + LineEnd).toUtf8();
}

bool WriteExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // If the write is short or the commit fails, the target file stays as it was, because
    // QSaveFile replaces it only on commit.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
