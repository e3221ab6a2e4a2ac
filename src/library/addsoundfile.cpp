#include "library/addsoundfile.h"

#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/settings.h"
#include "library/filesdb.h"
#include "library/librarystate.h"
#include "library/soundfiletime.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <limits>

namespace {

QString quoted(const QString &path)
{
    return QStringLiteral("AddSoundFile (\"") + path + QStringLiteral("\"): ");
}

// The file name without its extension (the last four characters) when the
// name is longer than that.
QString titleOf(const QString &path)
{
    const QString name = FileNameOf(path);
    return name.size() > 4 ? name.left(name.size() - 4) : name;
}

} // namespace

SoundFileCheck checkSoundFile(const QString &path, bool measureTime)
{
    SoundFileCheck file;
    file.path = LibraryPath(path);
    if (file.path.size() > MaxSoundPathLength) {
        file.outcome = SoundFileCheck::TooLong;
        return file;
    }
    if (!FileExists(file.path))
        return file;
    file.outcome = SoundFileCheck::Ready;
    file.size = QFileInfo(file.path).size();
    if (measureTime) {
        file.time = SoundFileTime(file.path);
        file.tags = ReadFileTags(file.path);
        file.timeMeasured = true;
    }
    return file;
}

bool addCheckedSoundFile(const SoundFileCheck &file, FileInserter &inserter)
{
    switch (file.outcome) {
    case SoundFileCheck::TooLong:
        WriteLog(QStringLiteral("AddSoundFile-Error: Too Large SourcePath: ") + file.path);
        return false;
    case SoundFileCheck::Missing:
        WriteLog(quoted(file.path) + QStringLiteral("Not FileExist(SourcePath)"));
        return false;
    case SoundFileCheck::Ready:
        break;
    }
    const QString path = file.path.left(MaxSoundPathLength);
    const bool stored =
        file.stored == SoundFileCheck::Unknown ? IsInLibrary(path) : file.stored == SoundFileCheck::InLibrary;
    if (stored) {
        WriteLog(quoted(path) + QStringLiteral("File exists in DB already"));
        return false;
    }
    const FileTags tags = file.timeMeasured ? file.tags : ReadFileTags(file.path);
    FileRow row;
    row.Title = settings().TitlesFromTags && !tags.title.isEmpty() ? tags.title : titleOf(file.path);
    row.Title = row.Title.left(MaxSoundPathLength);
    row.Interpret = tags.performer.left(MaxSoundPathLength);
    row.Path = path;
    row.Kategorie = library().currentCategory;
    row.TypeMP3 = file.path.right(3).toLower() == QLatin1String("mp3");
    // The field is a 32-bit number: larger files keep its largest value.
    row.Size = qint32(qMin<qint64>(file.size, std::numeric_limits<qint32>::max()));
    row.Time = file.timeMeasured ? file.time : SoundFileTime(file.path);
    return inserter.insert(row);
}

bool AddSoundFile(const QString &path)
{
    FileInserter inserter;
    return addCheckedSoundFile(checkSoundFile(path, false), inserter);
}

bool IsInLibrary(const QString &path)
{
    return LibraryDb::fileNumberByPath(LibraryPath(path)).has_value();
}

QString LibraryPath(const QString &path)
{
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

QStringList DroppedSoundFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        const QString suffix = info.suffix().toLower();
        if (info.isFile() && (suffix == QLatin1String("mp3") || suffix == QLatin1String("wav")))
            files.append(info.absoluteFilePath());
    }
    return files;
}
