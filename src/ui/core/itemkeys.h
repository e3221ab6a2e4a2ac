#pragma once

#include <QString>
#include <QTreeWidgetItem>

// List items and tree nodes keep their key (a sound "s..", a link "lnk..",
// a category "Nr:..", a CD image "CD:..", a root's text) and the key of their
// small image in data roles of column 0.
constexpr int ItemKeyRole = Qt::UserRole;
constexpr int ItemImageRole = Qt::UserRole + 1;

inline QString CategoryNodeKey(qint32 nr)
{
    return QStringLiteral("Nr:") + QString::number(nr);
}

inline QString CDImageNodeKey(qint32 nr)
{
    return QStringLiteral("CD:") + QString::number(nr);
}

inline QString ItemKey(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ItemKeyRole).toString() : QString();
}

inline void SetItemKey(QTreeWidgetItem *item, const QString &key)
{
    item->setData(0, ItemKeyRole, key);
}

inline QString ItemImage(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ItemImageRole).toString() : QString();
}
