#pragma once

#include <QString>
#include <QTreeWidget>

struct MountedVolume;

// The file-system tree of the import and export windows. Every node keeps
// its absolute path in NodePathRole (a drive node's text is its mount
// point, a folder's its name); file nodes are keyed by their path. The
// image key ("floppy", "hd", "netdrive", "cdrom", "fldr", "mp3", "wav")
// sits in ItemImageRole.
constexpr int NodePathRole = Qt::UserRole + 30;
constexpr int NodeListedRole = Qt::UserRole + 31;

QString NodePath(const QTreeWidgetItem *node);

// The drive image of a mounted volume, empty for one the tree leaves out
// (CD-ROMs unless withCdrom).
QString DriveImage(const MountedVolume &volume, bool withCdrom);

// One top-level node per listed drive.
void AddDriveNodes(QTreeWidget *tree, bool withCdrom);

// Lists a folder node once: its sub-folders and, with soundFiles, its files
// ending in "mp3" or "wav" in any case. A file node or an unreadable folder
// adds nothing.
void ExpandFolderNode(QTreeWidget *tree, QTreeWidgetItem *node, bool soundFiles);

// A click on a node: a node with children opens or closes, any other
// folder is listed.
void FileTreeNodeClick(QTreeWidget *tree, QTreeWidgetItem *node, bool soundFiles);

// Folder nodes show the open picture while expanded.
void FollowFolderExpansion(QTreeWidget *tree);

// An icon of the file tree by its image key.
QIcon FileTreeIcon(const QString &key);
