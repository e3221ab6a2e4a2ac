/*
 * Defines UpdatePlayControls with an empty body, so each call returns at once.
 */
#include "mainwindow/pending_playcontrols.h"

void UpdatePlayControls() {}
