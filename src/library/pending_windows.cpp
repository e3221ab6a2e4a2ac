/*
 * The three modal windows' entry points have empty bodies and return at once.
 */
#include "library/pending_windows.h"

void ShowImportWindow() {}
void ShowExportWindow() {}
void ShowCategoryProperties() {}
