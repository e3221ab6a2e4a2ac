#pragma once

#include "platform/mounttable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <optional>

// A volume the library remembers: where it was mounted when files on it
// entered the library, and which file system it was (MountEntry::identity).
struct RememberedVolume {
    QByteArray mountPoint;
    QByteArray identity;
    bool operator==(const RememberedVolume &other) const
    {
        return mountPoint == other.mountPoint && identity == other.identity;
    }
};

// The remembered volumes beside what is mounted now, for deciding about the
// library's folders. A folder belongs to the remembered volume with the
// longest mount point that holds it; a mount deeper than any remembered one
// (or no remembered one at all, as in libraries from before volumes were
// remembered) makes it belong to that live mount, which is mounted.
// Folders are absolute UTF-8 paths without a trailing "/". Read-only once
// built, so threads may share it.
class VolumeMap {
public:
    VolumeMap() = default;
    VolumeMap(const QList<RememberedVolume> &remembered, const QList<MountEntry> &live);

    // The folder's volume is not mounted at its place now: nothing is
    // mounted there, another file system is, or the place was used by
    // several volumes and a file missing there may be on another one.
    // mountPoint receives the remembered mount point.
    bool unmounted(QByteArrayView folder, QByteArray *mountPoint = nullptr) const;

    // The live volume that holds a folder now.
    std::optional<RememberedVolume> liveVolumeOf(QByteArrayView folder) const;

    // The remembered volume of a folder (the one with the longest mount point
    // that holds it), when only one volume was remembered there.
    std::optional<RememberedVolume> rememberedVolumeOf(QByteArrayView folder) const;

    // Remembered volumes that are mounted now at one other place, and only
    // there, while their own place does not hold them: their files' paths
    // follow them.
    struct Move {
        QByteArray identity;
        QByteArray from;
        QByteArray to;
    };
    QList<Move> moves() const;

    // Some remembered volume is not mounted at its place now.
    bool anyUnmounted() const;

    // The live mounts at places where no volume is remembered.
    QList<RememberedVolume> unrememberedMounts() const;

private:
    // The longest mount point of the table that holds the folder, or empty.
    template<typename Table>
    static QByteArray longestHolder(const Table &table, QByteArrayView folder);

    QHash<QByteArray, QList<QByteArray>> m_remembered; // mount point -> identities
    QHash<QByteArray, QByteArray> m_live;              // mount point -> identity
};

// The folder part of a library path: the text before its last "/" ("/" for
// a file at the top).
QByteArrayView FolderOfPath(QByteArrayView path);
