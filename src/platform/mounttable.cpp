/*
 * Reads the kernel's mountinfo table into MountEntry records and gives each mount an identity that
 * holds across remounts. CurrentMounts reads the file and calls ParseMountInfo with the UUID table
 * from DeviceUuids. ParseMountInfo splits each line into fields, unescapes the paths and calls
 * identityOf, which prefers a file system UUID and falls back to the source and type.
 */
#include "platform/mounttable.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// mountinfo writes space, tab, newline and backslash as "\ooo".
QByteArray unescaped(const QByteArray &field)
{
    QByteArray text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // Only a first digit of 0 to 3 is accepted, which keeps the value within 0377 so it fits a
        // byte; "\040" becomes a space.
        if (c == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            bool ok = false;
            // Octal parsing fails on the digits 8 or 9, and then the backslash is copied as plain
            // text.
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                text.append(char(code));
                i += 3;
                continue;
            }
        }
        text.append(c);
    }
    return text;
}

QByteArray withoutTrailingSlash(QByteArray path)
{
    // "/mnt/x//" becomes "/mnt/x", and "/" keeps its one slash.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// A source that names one volume wherever it is mounted: a device, a
// network share ("//server/share", "host:/export", "user@host:/folder").
bool namesOneVolume(const QByteArray &source)
{
    // Sources like "tmpfs" or "none" fail both tests, so their identity also gets the mount point.
    return source.startsWith('/') || source.contains(':');
}

QByteArray identityOf(const MountEntry &mount, const QHash<quint64, QByteArray> &uuids)
{
    QByteArray uuid = uuids.value(mount.device);
    // btrfs and others mount under a device number of their own: the
    // source device tells the file system.
    struct stat info;
    // stat follows the device node to its block device number, which is the key DeviceUuids uses.
    if (uuid.isEmpty() && mount.source.startsWith("/dev/") && ::stat(mount.source.constData(), &info) == 0
        && S_ISBLK(info.st_mode))
        uuid = uuids.value(quint64(info.st_rdev));
    QByteArray identity;
    if (!uuid.isEmpty())
        identity = "uuid:" + uuid;
    else if (namesOneVolume(mount.source))
        identity = mount.fileSystemType + ':' + mount.source;
    else
        identity = mount.fileSystemType + ':' + mount.source + '@' + mount.mountPoint;
    // A bind mount of "/music" from /dev/sdb1 yields "uuid:<uuid>!/music", which keeps it apart
    // from the whole volume.
    if (mount.root != "/")
        identity += '!' + mount.root;
    return identity;
}

} // namespace

QHash<quint64, QByteArray> DeviceUuids()
{
    QHash<quint64, QByteArray> uuids;
    const QDir folder(QStringLiteral("/dev/disk/by-uuid"));
    const QStringList names = folder.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        struct stat info;
        // The by-uuid entries are symlinks; stat follows them, and only those that end at a block
        // device are kept, keyed by its device number.
        if (::stat(QFile::encodeName(folder.filePath(name)).constData(), &info) == 0 && S_ISBLK(info.st_mode))
            uuids.insert(quint64(info.st_rdev), name.toUtf8());
    }
    return uuids;
}

QList<MountEntry> ParseMountInfo(const QByteArray &text, const QHash<quint64, QByteArray> &uuids)
{
    QList<MountEntry> mounts;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        // The search starts at field 6 because the six fixed fields come first and any optional
        // fields follow them until the "-".
        const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
        // A blank line yields one field and is skipped here; separator + 2 must exist so the
        // source can be read.
        if (fields.size() < 7 || separator < 0 || separator + 2 >= fields.size())
            continue;
        const QList<QByteArray> numbers = fields[2].split(':');
        bool majorOk = false;
        bool minorOk = false;
        const uint major = numbers.value(0).toUInt(&majorOk);
        const uint minor = numbers.value(1).toUInt(&minorOk);
        MountEntry mount;
        mount.root = unescaped(fields[3]);
        mount.mountPoint = withoutTrailingSlash(unescaped(fields[4]));
        mount.fileSystemType = fields[separator + 1];
        mount.source = unescaped(fields[separator + 2]);
        if (numbers.size() != 2 || !majorOk || !minorOk || !mount.mountPoint.startsWith('/'))
            continue;
        mount.device = quint64(makedev(major, minor));
        mount.identity = identityOf(mount, uuids);
        mounts.append(mount);
    }
    return mounts;
}

QList<MountEntry> CurrentMounts()
{
    QString path = qEnvironmentVariable("QUILLORA_MOUNTINFO");
    if (path.isEmpty())
        path = QStringLiteral("/proc/self/mountinfo");
    QFile file(path);
    // A proc file reports no size: read it to its end.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseMountInfo(file.readAll(), DeviceUuids());
}
