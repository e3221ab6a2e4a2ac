/*
 * Gives ShowSettingsDialog an empty body: a call returns at once with no effect.
 */
#include "dialogs/pending_dialogs.h"

void ShowSettingsDialog() {}
