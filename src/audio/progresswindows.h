#pragma once

#include <functional>

// The burn wizard's status bar, which shows the MP3 engine's progress, and
// the bar of the MP3-to-WAV window. Their owners fill these in; an empty
// function counts as a window that is not visible. (A burn job's progress
// window listens to the job itself.)
struct AudioProgressWindows {
    std::function<bool()> burnWizardVisible;
    std::function<void(double value)> setBurnWizardStatus;
    std::function<void(int percent)> setPreparationPercent;
};

AudioProgressWindows &audioProgressWindows();

bool BurnWizardVisible();
// The bar of the MP3-to-WAV window, when visible.
void ShowPreparationPercent(int percent);
