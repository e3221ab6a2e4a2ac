#pragma once

#include <QString>

// The burn command: burns the tracks of the image selected in the main
// window's CD combo (the burn wizard's selection once the wizard exists).
void burnCD();

// After a real write completed: marks the burned image. The current CD is
// stored as a burned archived image under a name the user gives; an archived
// image is marked burned with today's date, found by its number. A wizard
// burn marks nothing.
void markBurnedImage();

// Saves the CD pane's list under a name, asking for one when it is empty
// (the CD menu's "Guardar imagen").
void CD_Speichern(const QString &name);
