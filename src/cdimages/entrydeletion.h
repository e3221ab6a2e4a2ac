#pragma once

#include <QList>
#include <QtGlobal>

// Deletes the links and files (by Nr) from the library together with the
// files' CD image tracks, in one transaction; the images that changed are
// reported through CdImageService once it is committed. False when the
// change failed and nothing was deleted.
bool DeleteEntriesWithTracks(const QList<qint32> &links, const QList<qint32> &files);
