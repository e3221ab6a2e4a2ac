#include "core/fileroutines.h"

#include "core/debuglog.h"
#include "core/messagebox.h"
#include "core/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

#include <cerrno>
#include <sys/stat.h>

namespace {

const QChar Slash = QLatin1Char('/');

QString trimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

void reportMakeDirFailure(const QString &path, int error)
{
    WriteLog(QStringLiteral("MkDir failed: Err = ") + QString::number(error));
    MessageBox(LoadText(5336) + path + QLatin1Char('"') + QStringLiteral("\r\n") + LoadText(5337), MsgButtons::Ok,
               MsgIcon::Exclamation, LoadText(5338));
}

// lstat, so that a dangling symbolic link still counts as present.
bool entryPresent(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

bool FileExists(const QString &path)
{
    QString file = trimSpaces(path);
    if (file.endsWith(Slash))
        file.chop(1);
    if (file.isEmpty())
        return false;
    // Only regular files: opening a FIFO or a device for reading could block.
    if (!QFileInfo(file).isFile())
        return false;
    QFile probe(file);
    return probe.open(QIODevice::ReadOnly);
}

bool FolderExists(const QString &path)
{
    // An empty path would become "/" once the slash is appended; it names no
    // folder the user chose, so it does not exist.
    if (path.isEmpty())
        return false;
    const QString folder = path.endsWith(Slash) ? path : path + Slash;
    // A readable folder always lists at least "." on Linux, even when empty.
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool MakeDir(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST && QFileInfo(path).isDir())
        return true; // created meanwhile by someone else
    reportMakeDirFailure(path, error);
    return false;
}

bool MakePath(const QString &path)
{
    if (!path.startsWith(Slash)) {
        // Only absolute paths: a relative one would land wherever the
        // program happens to run.
        reportMakeDirFailure(path, EINVAL);
        return false;
    }
    QString level;
    const QStringList parts = path.split(Slash, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        level += Slash + part;
        if (!MakeDir(level))
            return false;
    }
    return true;
}

bool RemoveFile(const QString &path)
{
    if (entryPresent(path) && !QFile::remove(path)) {
        WriteLog(QStringLiteral("can't delete file: ") + path);
        return false;
    }
    for (int test = 0; test < 30; ++test) {
        if (!entryPresent(path))
            return true;
        QThread::msleep(100);
    }
    WriteLog(QStringLiteral("can't delete file: ") + path);
    return false;
}

quint64 FreeDiskSpace(const QString &path)
{
    if (path.isEmpty())
        return 0;
    // The file system that would hold the path: its nearest existing folder.
    QString existing = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    const QStorageInfo storage(existing);
    if (!storage.isValid())
        return 0;
    const qint64 available = storage.bytesAvailable();
    return available > 0 ? quint64(available) : 0;
}

void SplitPath(const QString &path, QString &folder, QString &name)
{
    const qsizetype slash = path.lastIndexOf(Slash);
    if (slash < 0) {
        folder = QDir::currentPath();
        name = path;
        return;
    }
    if (slash == path.size() - 1) {
        folder.clear(); // a folder path names no file
        name.clear();
        return;
    }
    folder = path.left(slash);
    name = path.mid(slash + 1);
}

QString FileNameOf(const QString &path)
{
    QString folder;
    QString name;
    SplitPath(path, folder, name);
    return name;
}

QString ExtensionOf(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString SlashToBackslash(const QString &text)
{
    // The routine's job is to turn a typed path into native separators. On
    // Linux the native one is "/", and a "\" typed in a path is almost always
    // a Windows habit, so it becomes "/" (file names with "\" are not
    // supported in typed paths).
    QString native = text;
    native.replace(QLatin1Char('\\'), Slash);
    return native;
}

QString JoinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(Slash) ? folder + name : folder + Slash + name;
}
