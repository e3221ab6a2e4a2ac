#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The system's "drives": mounted file systems that can hold the user's
// music, local disks (USB disks among them) and network shares. Pseudo and
// system file systems and optical discs are left out.
struct MountedVolume {
    QString rootPath; // the mount point
    QByteArray fileSystemType;
    QByteArray device; // "/dev/sda1", "//server/share", "host:/export"
    QString name;      // the volume label, may be empty
};

enum class DriveKind { Local, Network, None };
DriveKind driveKindOf(const MountedVolume &volume);

// One line per local or network volume, in the order given: the mount
// point, a tab, and "[" + label (local) or share name (network) + "]".
QStringList DriveLines(const QList<MountedVolume> &volumes);

QList<MountedVolume> MountedVolumes(); // what the system has mounted now, ready ones only
QStringList SystemDriveLines();        // DriveLines(MountedVolumes())

// The mount point of a drive line: the text before its tab.
QString DriveLineRoot(const QString &line);
