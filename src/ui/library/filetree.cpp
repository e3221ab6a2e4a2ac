/*
 * Builds a lazily filled file-system tree. AddDriveNodes adds one top-level node per mounted
 * volume that DriveImage gives an image, and ExpandFolderNode lists a folder's sub-folders (and,
 * if asked, its sound files) the first time it is opened. Every node made by newNode carries its
 * absolute path in NodePathRole and its image key in ItemImageRole; file nodes also get an item
 * key, which is what tells them apart from folders. NodeListedRole marks a folder as already
 * listed, so later clicks only open or close it. FollowFolderExpansion is connected once per tree
 * to swap the folder icons on expand and collapse.
 */
#include "ui/library/filetree.h"

#include "core/fileroutines.h"
#include "core/soundkinds.h"
#include "platform/drives.h"
#include "ui/core/itemkeys.h"
#include "ui/core/listicons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>

namespace {

// The image key is stored as well as shown, so FollowFolderExpansion can later recognise folder
// nodes by it.
QTreeWidgetItem *newNode(const QString &text, const QString &path, const QString &image)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, NodePathRole, path);
    node->setData(0, ItemImageRole, image);
    node->setIcon(0, FileTreeIcon(image));
    return node;
}

// Whether the kernel calls the volume's disk removable.
bool removableDevice(const QByteArray &device)
{
    if (!device.startsWith("/dev/"))
        return false;
    // mid(5) drops "/dev/", so "/dev/sdb1" gives "sdb1".
    QString name = QString::fromLocal8Bit(device.mid(5));
    // A partition's disk: "sdb1" → "sdb"; "mmcblk0p1" → "mmcblk0".
    QFile flag(QStringLiteral("/sys/class/block/") + name + QStringLiteral("/removable"));
    // A partition has no removable flag of its own, so the disk's name is derived: "sdb1" loses
    // its digits to become "sdb"; "mmcblk0p1" becomes "mmcblk0p", then loses the 'p' because a
    // digit precedes it.
    if (!flag.exists()) {
        while (!name.isEmpty() && name.back().isDigit())
            name.chop(1);
        if (name.endsWith(QLatin1Char('p')) && name.size() > 1 && name.at(name.size() - 2).isDigit())
            name.chop(1);
        flag.setFileName(QStringLiteral("/sys/class/block/") + name + QStringLiteral("/removable"));
    }
    // A flag file that cannot be opened counts as not removable; only a first byte of "1" counts
    // as removable.
    return flag.open(QIODevice::ReadOnly) && flag.read(1) == "1";
}

} // namespace

QString NodePath(const QTreeWidgetItem *node)
{
    // A null node gives an empty path.
    return node ? node->data(0, NodePathRole).toString() : QString();
}

QIcon FileTreeIcon(const QString &key)
{
    QStyle *style = QApplication::style();
    if (key == QLatin1String("floppy"))
        return style->standardIcon(QStyle::SP_DriveFDIcon);
    if (key == QLatin1String("hd"))
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    if (key == QLatin1String("netdrive"))
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    if (key == QLatin1String("cdrom"))
        return style->standardIcon(QStyle::SP_DriveCDIcon);
    if (key == QLatin1String("fldr"))
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    if (key == QLatin1String("fldropen"))
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    // Any other key, such as a sound type word, is left to ListIcon.
    return ListIcon(key);
}

QString DriveImage(const MountedVolume &volume, bool withCdrom)
{
    const QByteArray &type = volume.fileSystemType;
    // Optical volumes are caught by file system or /dev/sr device before the drive kind is asked,
    // so they never show as "hd"; the empty result without withCdrom makes AddDriveNodes skip
    // them.
    if (type == "iso9660" || type == "udf" || volume.device.startsWith("/dev/sr"))
        return withCdrom ? QStringLiteral("cdrom") : QString();
    switch (driveKindOf(volume)) {
    case DriveKind::Network:
        return QStringLiteral("netdrive");
    case DriveKind::Local:
        return removableDevice(volume.device) ? QStringLiteral("floppy") : QStringLiteral("hd");
    case DriveKind::None:
        break;
    }
    return QString();
}

void AddDriveNodes(QTreeWidget *tree, bool withCdrom)
{
    // Mount points already added are remembered, so only the first volume with an image at a given
    // root path gets a node.
    QStringList seen;
    for (const MountedVolume &volume : MountedVolumes()) {
        const QString image = DriveImage(volume, withCdrom);
        if (image.isEmpty() || seen.contains(volume.rootPath))
            continue;
        seen.append(volume.rootPath);
        tree->addTopLevelItem(newNode(volume.rootPath, volume.rootPath, image));
    }
}

void ExpandFolderNode(QTreeWidget *tree, QTreeWidgetItem *node, bool soundFiles)
{
    // Does nothing for a null node, for a file node (one with an item key) or for a folder already
    // listed.
    if (!node || !ItemKey(node).isEmpty() || node->data(0, NodeListedRole).toBool())
        return;
    // The flag is set before the readability check, so an unreadable folder is not tried again on
    // later clicks.
    node->setData(0, NodeListedRole, true);
    const QString folder = NodePath(node);
    const QDir dir(folder);
    if (!dir.isReadable())
        return;
    QList<QTreeWidgetItem *> children;
    // Hidden folders are included; folders are collected before files, each group sorted by name.
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &name : folders)
        children.append(newNode(name, JoinPath(folder, name), QStringLiteral("fldr")));
    if (soundFiles) {
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &name : files) {
            // An empty type word means the name is not a sound file, so it is skipped.
            const QString type = SoundTypeWord(name);
            if (type.isEmpty())
                continue;
            QTreeWidgetItem *file = newNode(name, JoinPath(folder, name), type);
            // The item key marks the node as a file: ExpandFolderNode will not list it and the
            // import window lets only such nodes be dragged.
            SetItemKey(file, JoinPath(folder, name));
            children.append(file);
        }
    }
    node->addChildren(children);
    // Only a drive node's children are sorted again by text, which interleaves its folders and
    // files; deeper folders keep folders first.
    if (!node->parent())
        node->sortChildren(0, Qt::AscendingOrder);
    node->setExpanded(true);
    // An empty folder leaves the scroll position unchanged.
    if (!children.isEmpty())
        tree->scrollToItem(children.last());
}

void FileTreeNodeClick(QTreeWidget *tree, QTreeWidgetItem *node, bool soundFiles)
{
    if (!node)
        return;
    // A childless node goes to ExpandFolderNode, which ignores files and folders already listed,
    // so an empty folder clicked again stays as it is.
    if (node->childCount() > 0)
        node->setExpanded(!node->isExpanded());
    else
        ExpandFolderNode(tree, node, soundFiles);
}

void FollowFolderExpansion(QTreeWidget *tree)
{
    const auto show = [](QTreeWidgetItem *node, bool open) {
        // Only nodes whose stored key is "fldr" change; the stored key stays "fldr" while only the
        // icon switches, so drives and files keep theirs.
        if (node->data(0, ItemImageRole).toString() == QLatin1String("fldr"))
            node->setIcon(0, FileTreeIcon(open ? QStringLiteral("fldropen") : QStringLiteral("fldr")));
    };
    // The tree is the context object, so the connections end with it; calling this twice on one
    // tree would connect each signal twice.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [show](QTreeWidgetItem *node) { show(node, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [show](QTreeWidgetItem *node) { show(node, false); });
}
