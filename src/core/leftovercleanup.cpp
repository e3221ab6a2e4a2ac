/*
 * Removes what killed runs of the program's writers left behind, and makes and removes the locked
 * job folders a burn works in. A candidate's name must match one of the anchored patterns. The
 * candidate is then opened without following links, checked to belong to the effective user and
 * locked with a non-blocking flock; if a live writer holds the lock, the scan passes it by.
 * Removal or renaming happens while that lock is held, and the descriptor is closed afterwards. A
 * leftover CUE sheet whose BIN is present takes the BIN's name with .cue instead of being removed.
 */
#include "core/leftovercleanup.h"

#include "core/debuglog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QRegularExpression &wavPart()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.quillora-[A-Za-z0-9]{6}\\.part$"));
    return pattern;
}

const QRegularExpression &copyPart()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.quillora-copy-[A-Za-z0-9]{6}$"));
    return pattern;
}

const QRegularExpression &imagePart()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.quillora-image\\.(bin|cue)\\.[A-Za-z0-9]{6}$"));
    return pattern;
}

const QRegularExpression &jobFolder()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.quillora-job-[A-Za-z0-9]{6}$"));
    return pattern;
}

// A CUE sheet is a few kilobytes; anything larger is not one of ours.
constexpr qint64 MaxCueBytes = 1 << 20;

// An open temporary of ours that no writer holds, or -1.
int openUnheld(const QByteArray &path)
{
    // O_NOFOLLOW makes a symbolic link fail to open. O_NONBLOCK keeps the open of a FIFO from
    // waiting, and the S_ISREG test below then rejects it.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    // The checks look at the opened descriptor rather than the name. The flock fails while another
    // open of the file holds the writer's lock.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// An open job folder of ours that no job holds, or -1.
int openUnheldFolder(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Unlinks the files and links in the folder open as fd; true when nothing
// else was in it.
bool emptyFolder(int fd)
{
    // The copy shares fd's read position: start from the top on every try.
    DIR *dir = ::fdopendir(::dup(fd));
    // fdopendir takes over the descriptor it is given, and closedir later closes it. So it gets a
    // duplicate, and fd stays open for the caller.
    if (!dir)
        return false;
    ::rewinddir(dir);
    bool emptied = true;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info;
        // AT_SYMLINK_NOFOLLOW judges a link as itself. Subfolders and other kinds are left in
        // place and make the result false, and unlinkat without AT_REMOVEDIR never removes a
        // folder.
        const bool removable = ::fstatat(fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
        if (!removable || ::unlinkat(fd, name.constData(), 0) != 0)
            emptied = false;
    }
    ::closedir(dir);
    return emptied;
}

bool isRegularFile(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The BIN a CUE sheet names, when it is a plain name in the sheet's folder.
QString cueBinName(int fd)
{
    QFile sheet;
    // DontCloseHandle leaves fd, and with it the lock, open for the caller.
    if (!sheet.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return QString();
    const QList<QByteArray> lines = sheet.read(MaxCueBytes).split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("FILE \"") || !line.endsWith("\" BINARY"))
            continue;
        // For FILE "disc.bin" BINARY, the six leading and eight trailing characters are cut,
        // leaving disc.bin.
        const QString name = QFile::decodeName(line.mid(6, line.size() - 6 - 8));
        const bool plain = name.endsWith(QLatin1String(".bin")) && !name.startsWith(QLatin1Char('.'))
            && !name.contains(QLatin1Char('/'));
        // The first FILE … BINARY line decides: if its name is not plain, the search ends with
        // nothing.
        return plain ? name : QString();
    }
    return QString();
}

// A burn killed between the BIN's rename and its CUE sheet's leaves the
// finished sheet under its temporary name: it takes its place when its BIN
// is there and nothing holds the sheet's name yet.
bool completePair(const QString &folder, const QString &temporary, int fd)
{
    const QString bin = cueBinName(fd);
    if (bin.isEmpty() || !isRegularFile(QDir(folder).filePath(bin)))
        return false;
    const QString cue = QDir(folder).filePath(bin.chopped(4) + QLatin1String(".cue"));
    // RENAME_NOREPLACE fails when a file already has the sheet's name, so an existing sheet is
    // never replaced. In that case the caller removes the temporary.
    if (::renameat2(AT_FDCWD, QFile::encodeName(temporary).constData(), AT_FDCWD, QFile::encodeName(cue).constData(),
                    RENAME_NOREPLACE)
        != 0)
        return false;
    WriteLog(QStringLiteral("RemoveLeftoverFiles: completed ") + cue);
    return true;
}

void removeMatching(const QString &procedure, const QString &folder, const QList<const QRegularExpression *> &patterns)
{
    // An empty path would mean the current folder, which is not ours.
    if (folder.isEmpty())
        return;
    // Hidden is needed because every pattern starts with a dot. NoSymLinks leaves links out before
    // anything is opened.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        bool ours = false;
        for (const QRegularExpression *pattern : patterns)
            ours = ours || pattern->match(name).hasMatch();
        if (!ours)
            continue;
        const QString path = QDir(folder).filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = openUnheld(encoded);
        if (fd < 0)
            continue;
        // Only a CUE temporary is tried as a pair; once renamed, there is nothing left to unlink.
        const bool completed = name.startsWith(QLatin1String(".quillora-image.cue.")) && completePair(folder, path, fd);
        if (!completed) {
            const bool removed = ::unlink(encoded.constData()) == 0;
            const int error = errno;
            if (removed)
                WriteLog(procedure + QStringLiteral(": removed ") + path);
            else
                WriteLog(QStringLiteral("!!! %1 failed - Err = %2").arg(procedure).arg(error));
        }
        ::close(fd);
    }
}

void removeJobFolders(const QString &procedure, const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!jobFolder().match(name).hasMatch())
            continue;
        const QString path = QDir(folder).filePath(name);
        const int fd = openUnheldFolder(QFile::encodeName(path));
        if (fd < 0)
            continue;
        // RemoveJobFolder closes fd only on success, so on failure it is closed here, which lets
        // go of the lock.
        if (RemoveJobFolder(path, fd))
            WriteLog(procedure + QStringLiteral(": removed ") + path);
        else
            ::close(fd);
    }
}

} // namespace

// A flock lock belongs to the open file, so it lasts until every descriptor sharing that open file
// is closed.
bool LockTemporaryFile(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void RemoveLeftoverFiles(const QString &dataPath, const QString &tempPath)
{
    const QList<const QRegularExpression *> all{&wavPart(), &copyPart(), &imagePart()};
    const QString procedure = QStringLiteral("RemoveLeftoverFiles");
    removeMatching(procedure, dataPath, all);
    removeJobFolders(procedure, dataPath);
    // Comparing absolute paths keeps one folder from being scanned twice when both settings name
    // it.
    if (QDir(tempPath).absolutePath() != QDir(dataPath).absolutePath()) {
        removeMatching(procedure, tempPath, all);
        removeJobFolders(procedure, tempPath);
    }
}

void RemoveLeftoverCopies(const QString &folder)
{
    removeMatching(QStringLiteral("RemoveLeftoverCopies"), folder, {&copyPart()});
}

QString MakeJobFolder(const QString &parent, int &lock)
{
    lock = -1;
    // mkdtemp replaces the six X's in this buffer and creates the folder with mode 0700.
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(QStringLiteral(".quillora-job-XXXXXX")));
    if (!::mkdtemp(pattern.data()))
        return QString();
    lock = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // If the lock cannot be taken, for instance because another process's clean-up locked the new
    // folder first, the folder is removed again.
    if (lock < 0 || !LockTemporaryFile(lock)) {
        const int error = errno;
        if (lock >= 0)
            ::close(lock);
        lock = -1;
        ::rmdir(pattern.constData());
        // The first failure's errno is restored after close and rmdir, so the caller sees why it
        // failed.
        errno = error;
        return QString();
    }
    return QFile::decodeName(pattern);
}

bool RemoveJobFolder(const QString &path, int lock)
{
    const bool emptied = emptyFolder(lock);
    if (!emptied)
        errno = ENOTEMPTY;
    // A folder someone else removed is gone all the same.
    if (!emptied || (::rmdir(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)) {
        // errno is ENOTEMPTY when emptying failed; otherwise it is rmdir's own error.
        WriteLog(QStringLiteral("!!! RemoveJobFolder(%1) failed - Err = %2").arg(path).arg(errno));
        return false;
    }
    ::close(lock);
    return true;
}
