#pragma once

#include "burning/burnjob.h"

#include <QList>
#include <QString>

class HitSoundCollection;

// The burn command: burns the tracks of the image selected in the main
// window's CD combo (the burn wizard starts its own job over its selection).
void burnCD();

// The tracks of a loaded CD image as the burn job takes them, in order.
QList<BurnTrack> BurnTracksOf(const HitSoundCollection &sounds);

// After a real write completed: marks the burned image. The current CD is
// stored as a burned archived image under a name the user gives, and its
// disc image file takes that name; an archived
// image is marked burned with today's date, found by its number. A wizard
// burn marks nothing.
void markBurnedImage();

// Saves the CD pane's list under a name, asking for one when it is empty
// (the CD menu's "Guardar imagen"); the saved image becomes the pane's.
// Returns the name as stored, or "" when nothing was saved (cancelled,
// refused or failed).
QString CD_Speichern(const QString &name);
