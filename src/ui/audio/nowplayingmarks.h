#pragma once

#include <QString>

class HitSoundCollection;
class QTreeWidget;

// Gives the rows of this key in a list (may be null) the image of that key,
// scrolling the last of them into view on request.
void MarkListItem(QTreeWidget *list, const QString &key, const QString &image, bool scrollTo);

// Gives every now-playing row of a list its track's own image again.
void ClearNowPlayingMarks(QTreeWidget *list, const HitSoundCollection *tracks);
