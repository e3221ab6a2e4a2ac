/*
 * Deletes library links and files together with their CD image tracks in one transaction. It
 * renumbers each affected image before the commit and reports the images only after it.
 */
#include "cdimages/entrydeletion.h"

#include "cdimages/cdimageservice.h"
#include "library/categorydb.h"

bool DeleteEntriesWithTracks(const QList<qint32> &links, const QList<qint32> &files)
{
    Transaction transaction(HitDB());
    // Once good is false, the && skips every later step and the commit, and the function returns
    // false.
    bool good = transaction.active();
    for (qint32 link : links)
        good = good && CategoryDb::deleteLink(link);
    QList<qint32> images;
    good = good && CategoryDb::deleteFiles(files, images);
    for (qint32 image : std::as_const(images))
        good = good && cdImageService().settleTracks(image);
    if (!(good && transaction.commit()))
        return false;
    // The images are reported only after the commit, so windows refresh from stored data.
    cdImageService().reportChanged(images);
    return true;
}
