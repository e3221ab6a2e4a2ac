#pragma once

#include <QString>

class HitSoundCollection;
class QAbstractItemView;

// Gives the rows of this key in a list (may be null) the image of that key,
// scrolling the last of them into view on request. The main file list marks
// its rows in its model; other lists are tree widgets.
void MarkListItem(QAbstractItemView *list, const QString &key, const QString &image, bool scrollTo);

// Gives every now-playing row of a list its track's own image again.
void ClearNowPlayingMarks(QAbstractItemView *list, const HitSoundCollection *tracks);
