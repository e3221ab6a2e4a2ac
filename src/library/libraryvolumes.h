#pragma once

#include "library/volumemap.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Keeping track of the volumes that hold the library's files, so that a
// file on a volume that is not mounted is kept (unreachable) and a file gone
// from a mounted volume is removed. UI thread only (database work).

// The remembered volumes beside what the system has mounted now.
VolumeMap CurrentVolumeMap();

// Files whose volume is mounted at another place now (a disk that came back
// under another name) take the new place in their paths, all in one
// transaction; the map is read again afterwards. A path that would clash
// with a file already in the library, or grow beyond the longest stored
// path, stays as it is. False when the change could not be stored.
bool FollowMovedVolumes(VolumeMap &volumes);

// Remembers what is mounted at places where no volume is remembered yet and
// that hold library files: libraries from before volumes were remembered
// learn them at their check. One indexed look-up per such mount.
void RememberMountsHoldingFiles(const VolumeMap &volumes);

// Remembers the volume of each file that enters the library. Reads the
// mounts once, at its first file; meant to live for one batch of files.
class VolumeRecorder {
public:
    bool record(const QString &path); // false when the row could not be stored

private:
    std::optional<VolumeMap> m_live;
    QList<RememberedVolume> m_remembered;
    QSet<QByteArray> m_folders;
};
