#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

// The file systems mounted now, as the kernel lists them in mountinfo:
// every mount, with what tells one volume from another (QStorageInfo leaves
// some out and does not give the mounted root).
struct MountEntry {
    QByteArray mountPoint;     // absolute, unescaped, no trailing "/" ("/" itself stays)
    QByteArray fileSystemType; // "ext4", "nfs4", "tmpfs"
    QByteArray source;         // "/dev/sdb1", "//nas/music", "host:/export", "tmpfs"
    QByteArray root;           // the folder of the file system mounted there, "/" mostly
    quint64 device = 0;        // the mount's major:minor as one number
    // A name of the volume that stays the same across restarts and mount
    // points: its file system UUID where the system knows one, else the
    // source and type, and for sources that name no particular volume
    // (tmpfs, "none") the mount point too. A sub-folder mounted on its own
    // (bind mounts, btrfs sub-volumes) adds its root.
    QByteArray identity;
};

// The device numbers (as MountEntry::device) of the block devices that
// /dev/disk/by-uuid names, with their UUIDs.
QHash<quint64, QByteArray> DeviceUuids();

// Parses mountinfo text; malformed lines are passed over.
QList<MountEntry> ParseMountInfo(const QByteArray &text, const QHash<quint64, QByteArray> &uuids);

// What is mounted now: /proc/self/mountinfo, or the file that the
// environment variable QUILLORA_MOUNTINFO names (tests describe mounts
// with it). Empty when it cannot be read.
QList<MountEntry> CurrentMounts();
