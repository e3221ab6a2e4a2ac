/*
 * Tests ParseMountInfo, which turns mountinfo text and a map from device numbers to UUIDs into
 * MountEntry records. Each record carries the mount point, type, source and an identity string
 * meant to name the volume itself. The second test shows that a volume mounted elsewhere keeps its
 * identity, and the third reads the live table through CurrentMounts.
 */
#include "platform/mounttable.h"

#include <QtTest>

#include <sys/sysmacros.h>

namespace {

// Lines as the kernel writes /proc/self/mountinfo.
const char *const SampleInfo =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "40 28 8:17 / /media/ana/M\\303\\272sica\\040Vieja rw,nosuid shared:9 - exfat /dev/sdb1 rw\n"
    "41 28 0:45 / /mnt/nas rw - cifs //nas/music rw\n"
    "42 28 0:46 / /mnt/nfs rw - nfs4 server:/export/audio rw\n"
    "43 28 0:47 / /tmp rw - tmpfs tmpfs rw\n"
    "44 28 0:48 / /srv/scratch rw - tmpfs tmpfs rw\n"
    "45 28 8:2 /home/ana/Music /srv/music rw - ext4 /dev/sda2 rw\n"
    "46 28 0:49 /@music /data rw - btrfs /dev/sdz9 rw\n"
    "this line is not a mount\n"
    "47 28 x:y / /bad rw - ext4 /dev/sdc1 rw\n";

} // namespace

class tst_MountTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesAndNamesVolumes()
    {
        // Keys are the device numbers makedev builds from the major:minor field, so the line with
        // 8:17 takes the first UUID.
        const QHash<quint64, QByteArray> uuids{{quint64(makedev(8, 17)), "6F2A-11C3"},
                                               {quint64(makedev(8, 2)), "0a1b-root"}};
        const QList<MountEntry> mounts = ParseMountInfo(SampleInfo, uuids);
        QStringList seen;
        for (const MountEntry &mount : mounts)
            seen << QString::fromUtf8(mount.mountPoint + " = " + mount.identity);
        // A known device yields uuid:, a mount of a subdirectory appends !root, a source without a
        // UUID gives type:source, and tmpfs and proc add @mount point. The \303\272 escapes come
        // out as the UTF-8 bytes of ú.
        QCOMPARE(seen,
                 (QStringList{
                     "/proc = proc:proc@/proc",
                     "/ = uuid:0a1b-root",
                     "/media/ana/Música Vieja = uuid:6F2A-11C3",
                     "/mnt/nas = cifs://nas/music",
                     "/mnt/nfs = nfs4:server:/export/audio",
                     "/tmp = tmpfs:tmpfs@/tmp",
                     "/srv/scratch = tmpfs:tmpfs@/srv/scratch",
                     "/srv/music = uuid:0a1b-root!/home/ana/Music",
                     "/data = btrfs:/dev/sdz9!/@music",
                 }));
        QCOMPARE(mounts[2].fileSystemType, QByteArray("exfat"));
        QCOMPARE(mounts[2].source, QByteArray("/dev/sdb1"));
    }

    // The same disk under another mount point is the same volume.
    void identityIgnoresTheMountPoint()
    {
        // The device numbers differ (8:17 and 8:33) and no UUIDs are given, yet the identities
        // must match, so neither the mount point nor the device number enters them here.
        const QList<MountEntry> before = ParseMountInfo("40 28 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n", {});
        const QList<MountEntry> after = ParseMountInfo("51 28 8:33 / /media/usb1 rw - vfat /dev/sdb1 rw\n", {});
        QCOMPARE(before.size(), 1);
        QCOMPARE(after.size(), 1);
        QCOMPARE(before[0].identity, after[0].identity);
    }

    // Reads the machine's real mount table, which on a running Linux system always has an entry
    // for /.
    void currentMountsHoldTheRoot()
    {
        const QList<MountEntry> mounts = CurrentMounts();
        bool root = false;
        for (const MountEntry &mount : mounts)
            root = root || mount.mountPoint == "/";
        QVERIFY(root);
    }
};

QTEST_GUILESS_MAIN(tst_MountTable)
#include "tst_mounttable.moc"
