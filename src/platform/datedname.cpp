/*
 * Finds a free sibling name by stamping the base name with the current time, then counting up
 * until the name and all its companion names are unused.
 */
#include "platform/datedname.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

bool taken(const QString &path)
{
    const QFileInfo info(path);
    // A broken symlink does not exist, but it still occupies the name, so it counts as taken.
    return info.exists() || info.isSymLink();
}

} // namespace

QString DatedNameBeside(const QString &path, const QStringList &companionSuffixes)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // completeBaseName keeps all but the last suffix, so "a.tar.gz" becomes "a.tar-<stamp>.gz".
    const QString base = info.completeBaseName() + QLatin1Char('-') + stamp;
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QString candidate = folder.filePath(name + extension);
        bool free = !taken(candidate);
        for (const QString &suffix : companionSuffixes)
            free = free && !taken(candidate + suffix);
        if (free)
            return candidate;
    }
}
