/*
 * Builds the two forms in which commands print a library file: a JSON object with fixed keys, and
 * plain-text columns. The JSON keeps the raw values, time in milliseconds and size as stored. The
 * columns format them through MsToTimeString and MegabytesText.
 */
#include "cli/records.h"

#include "core/texts.h"
#include "core/timeroutines.h"
#include "library/sizetext.h"

QJsonObject FileRecord(const FileRow &file)
{
    return {{QStringLiteral("file"), file.Nr},
            {QStringLiteral("title"), file.Title},
            {QStringLiteral("path"), file.Path},
            {QStringLiteral("type"), file.TypeMP3 ? QStringLiteral("mp3") : QStringLiteral("wav")},
            {QStringLiteral("time_ms"), file.Time},
            {QStringLiteral("size"), file.Size},
            {QStringLiteral("performer"), file.Interpret},
            {QStringLiteral("category"), file.Kategorie}};
}

QStringList FileColumns(const FileRow &file)
{
    return {file.Title, MsToTimeString(file.Time), MegabytesText(file.Size), file.Interpret, file.Path};
}

QString MissingFileText(const QString &path)
{
    return LoadText(4077) + path + LoadText(4078);
}

QString UnknownFormatText(const QString &path)
{
    return path + QStringLiteral(": ") + LoadText(5332);
}
