/*
 * Holds the one AppState of the process, created on first use; mode writes outside 0..9 are
 * dropped.
 */
#include "core/appstate.h"

AppState &appState()
{
    static AppState state;
    return state;
}

void SetProgramMode(qint16 mode)
{
    if (mode >= 0 && mode <= 9)
        appState().programMode = mode;
}

qint16 GetProgramMode()
{
    return appState().programMode;
}
