#pragma once

#include <QString>

class HitSoundCollection;
class QAbstractItemView;

// Gives the rows of this key in a list (may be null) the image of that key,
// scrolling the last of them into view on request. The file list and the CD
// track lists mark their rows in their models; the play list is a tree
// widget.
void MarkListItem(QAbstractItemView *list, const QString &key, const QString &image, bool scrollTo);

// Gives every now-playing row of a list its track's own image again.
void ClearNowPlayingMarks(QAbstractItemView *list, const HitSoundCollection *tracks);
