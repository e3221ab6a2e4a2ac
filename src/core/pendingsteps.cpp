#include "core/pendingsteps.h"

// Steps whose subsystems are not built yet: they do nothing.
void RunSetupWizardWindow() {}
