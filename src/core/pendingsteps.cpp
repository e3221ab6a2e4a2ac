#include "core/pendingsteps.h"

// Steps whose subsystems are not built yet: they do nothing.
bool OpenHitDatabase() { return true; }
void CloseHitDatabase() {}
void InitSound() {}
void InitHits() {}
void SynchDatabase(QProgressBar *) {}
void RunSetupWizardWindow() {}
void RunBurnWizardWindow() {}
void CreateEngines(frmSplash *) {}
void StopEngines(frmSplash *) {}
