/*
 * Answers where a library folder's volume is now by comparing the remembered volumes (mount point
 * to identities) with the live mounts (mount point to identity), both built once in the
 * constructor. Every folder query goes through longestHolder, which walks a folder up through its
 * parents until a table key matches, so the deepest mount point wins. unmounted, liveVolumeOf and
 * rememberedVolumeOf judge one folder each. moves, anyUnmounted and unrememberedMounts scan the
 * tables as a whole.
 */
#include "library/volumemap.h"

namespace {

// The parent of an absolute folder; "/" stays "/".
QByteArrayView parentOf(QByteArrayView folder)
{
    // A slash at index 0 (as in "/music"), or no slash at all, gives "/".
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? QByteArrayView("/") : folder.first(slash);
}

} // namespace

QByteArrayView FolderOfPath(QByteArrayView path)
{
    // "/music/a.mp3" gives "/music", "/a.mp3" gives "/", and a path without any slash gives an
    // empty view.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayView();
    return slash == 0 ? QByteArrayView("/") : path.first(slash);
}

VolumeMap::VolumeMap(const QList<RememberedVolume> &remembered, const QList<MountEntry> &live)
{
    for (const RememberedVolume &volume : remembered) {
        // Duplicate rows collapse, so the same identity at one place is listed once, while
        // different identities at one place stay side by side.
        QList<QByteArray> &identities = m_remembered[volume.mountPoint];
        if (!identities.contains(volume.identity))
            identities.append(volume.identity);
    }
    // A later mount over the same place hides the earlier one.
    for (const MountEntry &mount : live)
        m_live.insert(mount.mountPoint, mount.identity);
}

template<typename Table>
QByteArray VolumeMap::longestHolder(const Table &table, QByteArrayView folder)
{
    if (table.isEmpty() || !folder.startsWith('/'))
        return QByteArray();
    // For "/media/usb/music" the places tried are "/media/usb/music", "/media/usb", "/media" and
    // "/"; the loop ends at "/" at the latest.
    for (QByteArrayView place = folder;; place = parentOf(place)) {
        const QByteArray key = place.toByteArray();
        if (table.contains(key))
            return key;
        if (place == "/")
            return QByteArray();
    }
}

bool VolumeMap::unmounted(QByteArrayView folder, QByteArray *mountPoint) const
{
    const QByteArray remembered = longestHolder(m_remembered, folder);
    if (remembered.isEmpty())
        return false;
    const QByteArray live = longestHolder(m_live, folder);
    // A live mount deeper than the remembered mount point holds the folder now, so the folder is
    // mounted.
    if (live.size() > remembered.size())
        return false;
    if (mountPoint)
        *mountPoint = remembered;
    // From here on, live is shallower or empty, so nothing live sits at the remembered place.
    if (live != remembered)
        return true;
    const QList<QByteArray> &identities = m_remembered[remembered];
    // At the same place the folder is mounted only when exactly one identity was remembered there
    // and it equals the live one.
    return identities.size() != 1 || identities.first() != m_live[live];
}

std::optional<RememberedVolume> VolumeMap::liveVolumeOf(QByteArrayView folder) const
{
    const QByteArray live = longestHolder(m_live, folder);
    if (live.isEmpty())
        return std::nullopt;
    return RememberedVolume{live, m_live[live]};
}

std::optional<RememberedVolume> VolumeMap::rememberedVolumeOf(QByteArrayView folder) const
{
    const QByteArray remembered = longestHolder(m_remembered, folder);
    if (remembered.isEmpty() || m_remembered[remembered].size() != 1)
        return std::nullopt;
    return RememberedVolume{remembered, m_remembered[remembered].first()};
}

QList<VolumeMap::Move> VolumeMap::moves() const
{
    QHash<QByteArray, QList<QByteArray>> liveAt; // identity -> mount points
    for (auto it = m_live.constBegin(); it != m_live.constEnd(); ++it)
        liveAt[it.value()].append(it.key());
    QList<Move> found;
    for (auto it = m_remembered.constBegin(); it != m_remembered.constEnd(); ++it) {
        // A place shared by several volumes cannot tell whose files are whose.
        if (it.value().size() != 1)
            continue;
        const QByteArray &identity = it.value().first();
        if (m_live.value(it.key()) == identity)
            continue;
        const QList<QByteArray> places = liveAt.value(identity);
        if (places.size() == 1)
            found.append({identity, it.key(), places.first()});
    }
    return found;
}

bool VolumeMap::anyUnmounted() const
{
    for (auto it = m_remembered.constBegin(); it != m_remembered.constEnd(); ++it) {
        if (it.value().size() != 1 || m_live.value(it.key()) != it.value().first())
            return true;
    }
    return false;
}

QList<RememberedVolume> VolumeMap::unrememberedMounts() const
{
    QList<RememberedVolume> mounts;
    for (auto it = m_live.constBegin(); it != m_live.constEnd(); ++it) {
        if (!m_remembered.contains(it.key()))
            mounts.append({it.key(), it.value()});
    }
    return mounts;
}
