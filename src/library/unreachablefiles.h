#pragma once

#include "library/volumemap.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// Library files that are kept although they cannot be reached now: their
// volume is not mounted at its place (see VolumeMap) or their folder cannot
// be read.

// What keeps the file from being reached (its volume's mount point or its
// folder); empty when the file is there, or gone for good.
QString UnreachablePlaceOf(const QString &path);

// Tells the user that the file's volume cannot be reached and the entry is
// kept. Shown once until MissingFileWarned is cleared, like the message
// about a missing file.
void WarnUnreachableFile(const QString &path, const QString &place);

// For the lists: which entries to show as unavailable. Reads the volumes
// once; when every remembered volume is mounted it costs nothing per entry.
class UnavailableFiles {
public:
    UnavailableFiles();
    bool unavailable(const QString &path);

private:
    VolumeMap m_volumes;
    bool m_anyUnmounted = false;
    QHash<QByteArray, bool> m_unmountedFolders;
};
