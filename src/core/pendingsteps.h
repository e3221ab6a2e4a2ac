#pragma once

#include <QString>
#include <QtGlobal>

// Start-up and shut-down steps that belong to the subsystems; each is defined
// by its subsystem.
void InitCDImages();          // CD image store
bool DetermineDriver();       // burner detection; result = a recorder is available
bool OpenHitDatabase();       // library database; false = could not be opened
void CloseHitDatabase();
void InitSound();             // audio module
void InitHits();              // library views: sort orders, an empty list (filled when the window is)
void SynchDatabase(class QProgressBar *progress); // library check with progress
// Shows the setup wizard and waits until hidden; false when the user chose
// there to leave the program.
bool RunSetupWizardWindow();
void RunUpdateWindow();       // the drive-scan window, modal
void RunBurnWizardWindow();   // the burn wizard, waits until hidden
qint16 InitRecordingEngine(); // the recording engine's initialisation call
