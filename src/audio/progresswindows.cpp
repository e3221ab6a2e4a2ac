/*
 * Keeps one shared set of window hooks, and calls each hook only when its owner has set it.
 */
#include "audio/progresswindows.h"

AudioProgressWindows &audioProgressWindows()
{
    static AudioProgressWindows windows;
    return windows;
}

bool BurnWizardVisible()
{
    const auto &visible = audioProgressWindows().burnWizardVisible;
    // An unset hook counts as false, so there is no need to check for a window that was never
    // registered.
    return visible && visible();
}

void ShowPreparationPercent(int percent)
{
    if (const auto &show = audioProgressWindows().setPreparationPercent)
        show(percent);
}
