/*
 * Adds sound files to the library in two steps. checkSoundFile does only file-system work: it
 * cleans the path, checks its length and existence, and reads the size, plus the time and tags
 * when asked. addCheckedSoundFile then logs, tests the library for the path and inserts a row
 * through a FileInserter. AddSoundFile runs both steps without measuring, so the time and tags are
 * read only once the file proves new. IsInLibrary compares paths in their LibraryPath form.
 * DroppedSoundFiles filters a drop's URLs down to local sound files.
 */
#include "library/addsoundfile.h"

#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/settings.h"
#include "core/soundkinds.h"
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

QString titleOf(const QString &path)
{
    return SoundFileStem(FileNameOf(path));
}

} // namespace

SoundFileCheck checkSoundFile(const QString &path, bool measureTime)
{
    SoundFileCheck file;
    file.path = LibraryPath(path);
    // The length is measured after cleaning, so "a/./b" counts as "a/b". A path over 255
    // characters is marked TooLong without touching the disk.
    if (file.path.size() > MaxSoundPathLength) {
        file.outcome = SoundFileCheck::TooLong;
        return file;
    }
    // The outcome stays at its default, Missing.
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
    // The tag title is used only when the setting is on and the tag is not empty; otherwise the
    // file name's stem is used. Either way the title is then cut to 255 characters.
    row.Title = settings().TitlesFromTags && !tags.title.isEmpty() ? tags.title : titleOf(file.path);
    row.Title = row.Title.left(MaxSoundPathLength);
    row.Interpret = tags.performer.left(MaxSoundPathLength);
    row.Path = path;
    row.Kategorie = library().currentCategory;
    row.TypeMP3 = IsEncodedSound(file.path);
    // The field is a 32-bit number: larger files keep its largest value.
    row.Size = qint32(qMin<qint64>(file.size, std::numeric_limits<qint32>::max()));
    // Time and tags are read here only when the check skipped them, which is the AddSoundFile
    // path.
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
    // An empty path is returned unchanged.
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

QStringList DroppedSoundFiles(const QMimeData *data)
{
    QStringList files;
    // Null data, or data without URLs, gives an empty list.
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // Remote URLs, folders, missing files and files of other kinds are left out; kept entries
        // are absolute paths.
        if (info.isFile() && IsSoundFile(info.fileName()))
            files.append(info.absoluteFilePath());
    }
    return files;
}
