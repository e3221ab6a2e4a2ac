#pragma once

#include "library/hitsound.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

class HitSoundCollection;

// The play list's tracks (PlayListTracks): clones of library sounds whose
// Position is their place 1..n and whose key ("s", position, ID) follows it.

constexpr int PlayListLimit = 99;

// The collection, made on first use when the audio module has not yet.
HitSoundCollection &PlayListTracks();

// Makes the collection the given tracks in this order, at places 1..n.
void RenumberPlayList(const QList<HitSoundPtr> &order);

// The order after the entry at place from (1-based) moved onto place to:
// the entries between move one place towards from.
template<typename T>
QList<T> MovedOrder(QList<T> order, qsizetype from, qsizetype to)
{
    if (from < 1 || to < 1 || from > order.size() || to > order.size())
        return order;
    order.move(from - 1, to - 1);
    return order;
}

// Drops a file deleted from the library out of the play list, renumbered
// 1..n; the play list window shows the result.
void RemoveFromPlayList(qint32 fileId);
