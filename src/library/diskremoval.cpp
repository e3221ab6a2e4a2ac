/*
 * Each path is logged, then skipped when nothing is there. Otherwise it is removed only if it is a
 * regular sound file and not a symlink. A path that is refused, fails to go, or still exists
 * afterwards is kept and shown in one warning.
 */
#include "library/diskremoval.h"

#include "core/debuglog.h"
#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/soundkinds.h"
#include "core/texts.h"

#include <QFileInfo>

namespace {

bool isSoundFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && IsSoundFile(info.fileName());
}

} // namespace

QStringList RemoveSoundFilesFromDisk(const QStringList &paths)
{
    QStringList left;
    for (const QString &path : paths) {
        WriteLog(QStringLiteral("delete from disk: ") + path);
        const QFileInfo info(path);
        // A dangling symlink fails exists() but passes isSymLink(), so it is not skipped; it then
        // fails isSoundFile and is reported.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!isSoundFile(path) || !RemoveFile(path) || QFileInfo::exists(path))
            left.append(path);
    }
    if (!left.isEmpty())
        MessageBox(LoadText(4049) + QLatin1Char('\n') + left.join(QLatin1Char('\n')), MsgButtons::Ok,
                   MsgIcon::Exclamation, LoadText(5344));
    return left;
}
