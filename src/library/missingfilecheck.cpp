#include "library/missingfilecheck.h"

#include <sys/stat.h>
#include <unistd.h>

bool RegularFileReadable(const char *path)
{
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Readable by everyone, or ours and readable by us: no second call.
    if ((info.st_mode & S_IROTH) || (info.st_uid == ::geteuid() && (info.st_mode & S_IRUSR)))
        return true;
    return ::access(path, R_OK) == 0;
}

bool MissingFileCheck::isMissing(const QByteArray &path)
{
    if (RegularFileReadable(path.constData()))
        return false;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return false; // not an absolute path: nothing to decide by
    return folderReadable(slash == 0 ? QByteArray("/") : path.left(slash));
}

bool MissingFileCheck::folderReadable(const QByteArray &folder)
{
    const auto known = m_folders.constFind(folder);
    if (known != m_folders.constEnd())
        return known.value();
    struct stat info;
    const bool readable = ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && ::access(folder.constData(), R_OK | X_OK) == 0;
    m_folders.insert(folder, readable);
    return readable;
}
