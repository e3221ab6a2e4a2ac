#pragma once

#include <QString>

// The burn command: burns the tracks of the image selected in the main
// window's CD combo, shown in the progress window (the burn wizard starts
// its own job over its selection).
void burnCD();

// Saves the CD pane's list under a name, asking for one when it is empty
// (the CD menu's "Guardar imagen"); the saved image becomes the pane's.
// Returns the name as stored, or "" when nothing was saved (cancelled,
// refused or failed).
QString CD_Speichern(const QString &name);

// Lets a burned image be saved and shown through the main window.
void UseBurnedImageWindow();
