/*
 * Converts between track times in milliseconds and CD sectors at 75 a second, adding the pauses
 * between tracks and working out the disc's capacity in both units.
 */
#include "cdimages/disctime.h"

#include "cdimages/cdimagestate.h"

int PregapSectors(int place, bool trackPause)
{
    return place == 0 || trackPause ? TrackPauseSectors : 0;
}

// Counting starts at place 1 because the first track's pregap is not counted. With the pause on, 3
// tracks add 2 × 150 = 300 sectors.
qint64 PauseSectors(qsizetype trackCount, bool trackPause)
{
    qint64 sectors = 0;
    for (qsizetype place = 1; place < trackCount; ++place)
        sectors += PregapSectors(int(place), trackPause);
    return sectors;
}

qint64 DiscTimeMs(qint64 tracksMs, qsizetype trackCount, bool trackPause)
{
    // 300 sectors add 300 × 1000 / 75 = 4000 ms. Multiplying before the integer divide keeps whole
    // milliseconds.
    return tracksMs + PauseSectors(trackCount, trackPause) * 1000 / CdSectorsPerSecond;
}

qint64 DiscCapacitySectors(qint64 blankSectors)
{
    // Without a reported blank, 74 minutes give 4,440,000 × 75 / 1000 = 333,000 sectors.
    return blankSectors > 0 ? blankSectors : qint64(CDCapacityMs()) * CdSectorsPerSecond / 1000;
}

qint64 DiscCapacityMs(qint64 blankSectors)
{
    return blankSectors > 0 ? blankSectors * 1000 / CdSectorsPerSecond : qint64(CDCapacityMs());
}
