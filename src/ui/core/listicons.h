#pragma once

#include <QIcon>
#include <QString>

class QTreeWidgetItem;

// The shared image list of tree and list icons, keyed "cat", "cds", "mp3",
// "wav", "link", "cd", "cd-gebrannt", "aktTrack", "defCat"; pictures loaded
// for categories join it under their path.
bool HasListIcon(const QString &key);
QIcon ListIcon(const QString &key);
void AddListIcon(const QString &key, const QIcon &icon);

// Gives an item (column 0) the image of this key.
void SetItemImage(QTreeWidgetItem *item, const QString &key);
