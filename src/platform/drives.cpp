/*
 * Turns the system's mounted volumes into drive lines. MountedVolumes takes QStorageInfo's list
 * and keeps the valid, ready folder mounts. driveKindOf sorts each volume into local, network or
 * none by its mount point and file system type. DriveLines drops the none kind and repeated mount
 * points and formats the rest, and DriveLineRoot reads the mount point back out of such a line.
 */
#include "platform/drives.h"

#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace {

// Kernel and system file systems that never hold the user's files, and
// read-only package images (snaps).
const QSet<QByteArray> &pseudoTypes()
{
    static const QSet<QByteArray> types{
        "autofs",          "binfmt_misc", "bpf",        "cgroup",        "cgroup2",  "configfs", "debugfs", "devpts",
        "devtmpfs",        "efivarfs",    "fusectl",    "hugetlbfs",     "mqueue",   "nsfs",     "proc",    "pstore",
        "ramfs",           "rpc_pipefs",  "securityfs", "selinuxfs",     "squashfs", "sysfs",    "tmpfs",   "tracefs",
        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse", "nfsd",     "devfs",    "none"};
    return types;
}

const QSet<QByteArray> &networkTypes()
{
    static const QSet<QByteArray> types{
        "nfs",  "nfs4",      "cifs",           "smb3",  "smbfs",       "fuse.sshfs", "sshfs",       "9p",
        "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2", "afs",        "fuse.rclone", "ncpfs"};
    return types;
}

// CD and DVD discs: never a place to scan for the library.
const QSet<QByteArray> &opticalTypes()
{
    static const QSet<QByteArray> types{"iso9660", "udf"};
    return types;
}

// Folders that only hold the system's own mounts (container layers among them).
bool insideSystemFolder(const QString &root)
{
    static const char *const folders[] = {
        "/proc", "/sys", "/dev", "/run", "/snap", "/var/lib/docker", "/var/lib/containers"};
    for (const char *folder : folders) {
        const QLatin1String prefix(folder);
        // Matches the folder itself or anything under it: "/run" and "/run/media/usb" match, but
        // "/running" does not.
        if (root == prefix || (root.startsWith(prefix) && root.at(prefix.size()) == QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

DriveKind driveKindOf(const MountedVolume &volume)
{
    // The system folder test comes before the type tests, so even a network share mounted under
    // /run is none.
    if (volume.rootPath.isEmpty() || insideSystemFolder(volume.rootPath))
        return DriveKind::None;
    if (networkTypes().contains(volume.fileSystemType))
        return DriveKind::Network;
    if (pseudoTypes().contains(volume.fileSystemType) || opticalTypes().contains(volume.fileSystemType))
        return DriveKind::None;
    return DriveKind::Local;
}

QStringList DriveLines(const QList<MountedVolume> &volumes)
{
    QStringList lines;
    QSet<QString> roots;
    for (const MountedVolume &volume : volumes) {
        const DriveKind kind = driveKindOf(volume);
        // A path mounted over twice is one drive.
        if (kind == DriveKind::None || roots.contains(volume.rootPath))
            continue;
        // The first volume listed at a mount point decides its kind and label; later ones at that
        // point are skipped.
        roots.insert(volume.rootPath);
        // Network lines show the device text and local lines the volume label, as in
        // "/mnt/nas\t[//server/share]" or "/media/usb\t[MUSIC]"; an empty label gives "[]".
        const QString label = kind == DriveKind::Network ? QString::fromLocal8Bit(volume.device) : volume.name;
        lines.append(volume.rootPath + QLatin1Char('\t') + QLatin1Char('[') + label + QLatin1Char(']'));
    }
    return lines;
}

QList<MountedVolume> MountedVolumes()
{
    QList<MountedVolume> volumes;
    const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &storage : mounted) {
        // Containers mount single files (/etc/hosts); only folders are drives.
        if (!storage.isValid() || !storage.isReady() || !QFileInfo(storage.rootPath()).isDir())
            continue;
        // The fields follow MountedVolume's order: root path, type, device, name.
        volumes.append({storage.rootPath(), storage.fileSystemType(), storage.device(), storage.name()});
    }
    return volumes;
}

QStringList SystemDriveLines()
{
    return DriveLines(MountedVolumes());
}

QString DriveLineRoot(const QString &line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // A line without a tab is returned whole.
    return tab < 0 ? line : line.left(tab);
}
