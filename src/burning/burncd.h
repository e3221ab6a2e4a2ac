#pragma once

#include "burning/burnjob.h"

#include <QList>
#include <QString>
#include <functional>

class HitSoundCollection;

// The tracks of a loaded CD image as the burn job takes them, in order.
QList<BurnTrack> BurnTracksOf(const HitSoundCollection &sounds);

// After a real write completed: marks the burned image. The current CD is
// stored as a burned archived image under a name the user gives, and its
// disc image file takes that name; an archived
// image is marked burned with today's date, found by its number. A wizard
// burn marks nothing.
void markBurnedImage();

// The window side of marking a burned image: saving the CD pane's list
// under a name the user gives (the name stored, or "" when nothing was
// saved) and showing the changed images. Empty functions: no window.
struct BurnedImageWindow {
    std::function<QString()> saveCurrentCD;
    std::function<void()> imagesChanged;
};
BurnedImageWindow &burnedImageWindow();
