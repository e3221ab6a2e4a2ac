/*
 * Tests the drive list built from mounted volumes, where each kept volume becomes a line
 * "root<TAB>[text]". A sample mount table is parsed here into MountedVolume records that
 * DriveLines filters, orders and formats. driveKindOf classifies single volumes by root and type,
 * and DriveLineRoot takes the root back out of a line. The last test reads the machine's real
 * mounts, so it checks only the shape of each line.
 */
#include "platform/drives.h"

#include <QtTest>

namespace {

// A mount table as /proc/mounts writes it (device, mount point, type), with
// the label a volume would have; octal escapes as the kernel writes them.
const char *const SampleMounts = R"(proc /proc proc -
sysfs /sys sysfs -
udev /dev devtmpfs -
devpts /dev/pts devpts -
tmpfs /run tmpfs -
/dev/sda2 / ext4 SYSTEM
/dev/sda1 /boot/efi vfat -
tmpfs /tmp tmpfs -
/dev/sdb1 /media/ana/Música\040Vieja ntfs3 Música Vieja
/dev/loop3 /snap/core22/1380 squashfs -
//nas/music /mnt/nas cifs -
server:/export/audio /mnt/nfs nfs4 -
ana@host:/srv /home/ana/remote fuse.sshfs -
overlay /var/lib/docker/overlay2/abc/merged overlay -
gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse -
cgroup2 /sys/fs/cgroup cgroup2 -
/dev/sdc1 /media/usb exfat -
/dev/sdc1 /media/usb exfat -
/dev/sr0 /media/ana/AUDIO_CD iso9660 AUDIO_CD
/dev/sr1 /media/ana/MOVIE udf MOVIE
)";

// Only the \040 escape, the kernel's form of a space, is undone; any other octal escape stays as
// written.
QString unescape(const QString &field)
{
    QString text = field;
    return text.replace(QStringLiteral("\\040"), QStringLiteral(" "));
}

// A line's fields are device, mount point, type and a label that may hold spaces, so fields from
// the fourth on are joined again, and "-" means no label. For example "/dev/sdb1
// /media/ana/Música\040Vieja ntfs3 Música Vieja" gives root "/media/ana/Música Vieja", type ntfs3,
// device /dev/sdb1 and label "Música Vieja".
QList<MountedVolume> sampleVolumes()
{
    QList<MountedVolume> volumes;
    const QStringList lines = QString::fromUtf8(SampleMounts).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '));
        const QString label = fields.mid(3).join(QLatin1Char(' '));
        volumes.append({unescape(fields[1]), fields[2].toUtf8(), fields[0].toUtf8(),
                        label == QLatin1String("-") ? QString() : label});
    }
    return volumes;
}

} // namespace

class tst_Drives : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesFromSampleTable();
    void kinds_data();
    void kinds();
    void rootOfLine_data();
    void rootOfLine();
    void systemLinesAreWellFormed();
};

// Pseudo, tmpfs, snap, overlay, gvfs, cgroup and optical entries are dropped, and the repeated
// /media/usb line is listed once. The brackets hold the label when there is one, the source for
// network and sshfs mounts, and otherwise nothing.
void tst_Drives::linesFromSampleTable()
{
    QCOMPARE(DriveLines(sampleVolumes()),
             (QStringList{
                 "/\t[SYSTEM]",
                 "/boot/efi\t[]",
                 "/media/ana/Música Vieja\t[Música Vieja]",
                 "/mnt/nas\t[//nas/music]",
                 "/mnt/nfs\t[server:/export/audio]",
                 "/home/ana/remote\t[ana@host:/srv]",
                 "/media/usb\t[]",
             }));
}

// The root matters as well as the type: overlay counts as local only at /, ext4 below /sys is
// dropped while /system is kept, and an empty root is dropped.
void tst_Drives::kinds_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("kind");
    QTest::newRow("ext4") << "/" << QByteArray("ext4") << int(DriveKind::Local);
    QTest::newRow("overlay root of a container") << "/" << QByteArray("overlay") << int(DriveKind::Local);
    QTest::newRow("overlay layer") << "/var/lib/docker/overlay2/x/merged" << QByteArray("overlay")
                                   << int(DriveKind::None);
    QTest::newRow("smb share") << "/mnt/s" << QByteArray("smb3") << int(DriveKind::Network);
    QTest::newRow("proc") << "/proc" << QByteArray("proc") << int(DriveKind::None);
    QTest::newRow("below /sys") << "/sys/kernel/debug" << QByteArray("ext4") << int(DriveKind::None);
    QTest::newRow("/system is not /sys") << "/system" << QByteArray("ext4") << int(DriveKind::Local);
    QTest::newRow("tmpfs") << "/tmp" << QByteArray("tmpfs") << int(DriveKind::None);
    QTest::newRow("snap") << "/snap/x/1" << QByteArray("squashfs") << int(DriveKind::None);
    QTest::newRow("empty root") << "" << QByteArray("ext4") << int(DriveKind::None);
    QTest::newRow("CD") << "/media/cdrom" << QByteArray("iso9660") << int(DriveKind::None);
    QTest::newRow("DVD") << "/media/dvd" << QByteArray("udf") << int(DriveKind::None);
    QTest::newRow("USB disk") << "/media/ana/STICK" << QByteArray("vfat") << int(DriveKind::Local);
}

void tst_Drives::kinds()
{
    QFETCH(QString, root);
    QFETCH(QByteArray, type);
    QFETCH(int, kind);
    // The device and label are fixed, so only the root and type of each row change the result.
    QCOMPARE(int(driveKindOf({root, type, QByteArray("dev"), QString()})), kind);
}

// clang-format off
void tst_Drives::rootOfLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("root");
    // The root is everything before the tab, spaces included; a line with no tab is all root.
    QTest::newRow("plain") << "/media/usb\t[STICK]" << "/media/usb";
    QTest::newRow("spaces") << "/media/a b\t[a b]" << "/media/a b";
    QTest::newRow("no tab") << "/data" << "/data";
}
// clang-format on

void tst_Drives::rootOfLine()
{
    QFETCH(QString, line);
    QFETCH(QString, root);
    QCOMPARE(DriveLineRoot(line), root);
}

// Every line must start with /, contain a tab followed by [, and end with ]; no root may begin
// with /proc or /sys.
void tst_Drives::systemLinesAreWellFormed()
{
    const QStringList lines = SystemDriveLines();
    for (const QString &line : lines) {
        QVERIFY2(line.startsWith(QLatin1Char('/')) && line.contains(QStringLiteral("\t[")) && line.endsWith(']'),
                 qPrintable(line));
        QVERIFY(!DriveLineRoot(line).startsWith(QStringLiteral("/proc")));
        QVERIFY(!DriveLineRoot(line).startsWith(QStringLiteral("/sys")));
    }
}

QTEST_GUILESS_MAIN(tst_Drives)
#include "tst_drives.moc"
