#pragma once

#include <functional>

// The burning side's windows that show the audio engines' progress: the burn
// wizard's status bar and the burn progress window's bars. Their owners fill
// these in; an empty function counts as a window that is not visible.
struct AudioProgressWindows {
    std::function<bool()> burnWizardVisible;
    std::function<void(double value)> setBurnWizardStatus;
    std::function<bool()> burnProgressVisible;
    std::function<void(int percent)> setBurnTrackPercent;
    // The total bar for a track percent, from the burn job's work figures.
    std::function<void(int trackPercent)> setBurnTotalForTrack;
};

AudioProgressWindows &audioProgressWindows();

bool BurnWizardVisible();
bool BurnProgressVisible();
// Track bar and total bar of the burn progress window, and the bar of the
// MP3-to-WAV window, each only when visible.
void ShowPreparationPercent(int percent);
