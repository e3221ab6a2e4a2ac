#pragma once

#include <QString>
#include <QtGlobal>

// Appends tracks to the image keyed targetKey ("Nr:n" or "CD:n") from a
// source pane: "treKategorie" (the selected category in title order, or
// the selected archived image in track order), "lstFiles" (the selected
// sounds of colHits) or "lstSearch" (the search window's selected rows).
// Keeps the image's Time and opens the CD-full window when the image then
// runs past a CD's capacity; tracks beyond a CD's 99 are refused with a
// message. Returns the number of tracks added.
qint32 AddToCD(const QString &source, const QString &targetKey);

// Says that tracks beyond a CD's 99 were left out.
void ShowTracksRefused();
