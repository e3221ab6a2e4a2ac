/*
 * Keeps stored file paths in line with where volumes are mounted now, and remembers which volumes
 * hold library files. FollowMovedVolumes first computes every new path from the map's moves, then
 * writes the paths and volume records in one Transaction and rereads the caller's map.
 * VolumeRecorder caches the folders it has seen and reads the mounts once, at its first new
 * folder.
 */
#include "library/libraryvolumes.h"

#include "core/debuglog.h"
#include "library/addsoundfile.h"
#include "library/librarydb.h"
#include "library/volumedb.h"

#include <QHash>

namespace {

void logFailure(const char *procedure)
{
    WriteLog(QStringLiteral("!!! %1 failed - Err = %2").arg(QLatin1String(procedure)).arg(VolumeDb::lastError()));
}

// The path with the volume's old mount point replaced by its new one.
QByteArray movedPath(const QByteArray &path, const VolumeMap::Move &move)
{
    // From /media/a to /media/b, the path /media/a/x.mp3 keeps /x.mp3 and becomes /media/b/x.mp3;
    // a from or to of / adds or removes no prefix.
    const QByteArray rest = move.from == "/" ? path : path.mid(move.from.size());
    return move.to == "/" ? rest : move.to + rest;
}

} // namespace

VolumeMap CurrentVolumeMap()
{
    return VolumeMap(VolumeDb::volumes(), CurrentMounts());
}

bool FollowMovedVolumes(VolumeMap &volumes)
{
    const QList<VolumeMap::Move> moves = volumes.moves();
    if (moves.isEmpty())
        return true;
    // All new paths are known before any is written: two volumes may have
    // swapped their places.
    QHash<qint32, QByteArray> moved;
    for (const VolumeMap::Move &move : moves) {
        const RememberedVolume own{move.from, move.identity};
        const QList<VolumeDb::StoredPath> files = VolumeDb::filesBelow(move.from);
        for (const VolumeDb::StoredPath &file : files) {
            // A volume mounted deeper inside holds its own files.
            const std::optional<RememberedVolume> holder = volumes.rememberedVolumeOf(FolderOfPath(file.path));
            if (holder && *holder == own)
                moved.insert(file.nr, movedPath(file.path, move));
        }
    }
    bool stored = false;
    {
        Transaction transaction(HitDB());
        stored = transaction.active();
        for (auto it = moved.constBegin(); stored && it != moved.constEnd(); ++it) {
            const QString path = QString::fromUtf8(it.value());
            const std::optional<qint32> twin = LibraryDb::fileNumberByPath(path);
            // An overlong path, or one already held by a file that is not itself moving, is logged
            // and kept as it is. A twin that is moving too does not block, so swapped volumes
            // work.
            if (path.size() > MaxSoundPathLength || (twin && !moved.contains(*twin))) {
                WriteLog(QStringLiteral("FollowMovedVolumes: kept ") + QString::number(it.key())
                         + QStringLiteral(", no room for ") + path);
                continue;
            }
            // The first failing write ends the loop through stored, and the whole transaction
            // rolls back.
            stored = VolumeDb::setFilePath(it.key(), it.value());
        }
        for (const VolumeMap::Move &move : moves) {
            stored = stored && VolumeDb::move(move.identity, move.from, move.to);
            WriteLog(QStringLiteral("FollowMovedVolumes: ") + QString::fromUtf8(move.from) + QStringLiteral(" -> ")
                     + QString::fromUtf8(move.to));
        }
        stored = stored && transaction.commit();
    }
    if (!stored)
        logFailure("FollowMovedVolumes");
    // The map is reread even after a failure, so the caller sees what is stored.
    volumes = CurrentVolumeMap();
    return stored;
}

void RememberMountsHoldingFiles(const VolumeMap &volumes)
{
    QList<RememberedVolume> holding;
    const QList<RememberedVolume> mounts = volumes.unrememberedMounts();
    for (const RememberedVolume &mount : mounts) {
        if (VolumeDb::anyFileBelow(mount.mountPoint))
            holding.append(mount);
    }
    if (holding.isEmpty())
        return;
    Transaction transaction(HitDB());
    bool stored = transaction.active();
    for (const RememberedVolume &volume : std::as_const(holding))
        stored = stored && VolumeDb::remember(volume);
    if (!(stored && transaction.commit()))
        logFailure("RememberMountsHoldingFiles");
}

bool VolumeRecorder::record(const QString &path)
{
    const QByteArray bytes = path.toUtf8();
    const QByteArrayView folder = FolderOfPath(bytes);
    // An empty folder or one already seen returns true without touching the database.
    if (folder.isEmpty() || m_folders.contains(folder.toByteArray()))
        return true;
    m_folders.insert(folder.toByteArray());
    if (!m_live) {
        m_live = VolumeMap({}, CurrentMounts());
        m_remembered = VolumeDb::volumes();
    }
    const std::optional<RememberedVolume> volume = m_live->liveVolumeOf(folder);
    // A folder on no live volume, or on a volume already remembered, needs no write.
    if (!volume || m_remembered.contains(*volume))
        return true;
    if (!VolumeDb::remember(*volume)) {
        logFailure("VolumeRecorder");
        return false;
    }
    // The volume is appended only after a successful write, so a failure is retried at a later
    // folder of the same volume.
    m_remembered.append(*volume);
    return true;
}
