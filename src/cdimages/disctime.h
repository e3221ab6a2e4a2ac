#pragma once

#include <QtGlobal>

// What a CD image takes on a disc and what a disc holds. Every figure of time
// used or left and every check of whether tracks fit comes from here.

// A CD plays 75 sectors a second.
constexpr int CdSectorsPerSecond = 75;
// The pause between tracks, and the Red Book's pregap before track 1.
constexpr int TrackPauseSectors = 2 * CdSectorsPerSecond;

// The silence before the track at place (0 = the first track) in sectors:
// the first track always has its 2 s, a later one only with the pause.
int PregapSectors(int place, bool trackPause);

// The pauses the tracks add on the disc. The first track's pregap lies before
// the disc's 00:00 and counts for neither the image nor the disc.
qint64 PauseSectors(qsizetype trackCount, bool trackPause);
// The time an image of trackCount tracks lasting tracksMs takes on a disc.
qint64 DiscTimeMs(qint64 tracksMs, qsizetype trackCount, bool trackPause);

// What a disc holds for tracks: a blank disc's own size when its recorder
// reports one (blankSectors > 0), else the setting DiscMinutes.
qint64 DiscCapacitySectors(qint64 blankSectors);
qint64 DiscCapacityMs(qint64 blankSectors);
