#pragma once

#include "library/librarydb.h"

#include <QList>
#include <QString>

// The CD pane's own statements: normalize marks, moving a track, and what
// the image properties window shows. Values are bound; callers wrap
// multi-statement changes in a Transaction.
namespace CDPaneDb {

int lastError();

// The track at position pos of image cdNr gets Normalize on or off.
bool setNormalize(qint32 cdNr, qint32 pos, bool on);

// The three steps of moving the track at from onto to; each statement's
// text goes to the diagnostics log.
bool moveTrack(qint32 cdNr, qint32 from, qint32 to);

// The image's tracks whose category still exists, in track order.
struct PropertyTrack {
    QString Title;
    QString Interpret;
    bool TypeMP3 = false;
    qint32 Time = 0;
};
QList<PropertyTrack> propertyTracks(qint32 cdNr);

} // namespace CDPaneDb
