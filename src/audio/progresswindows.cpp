#include "audio/progresswindows.h"

#include "ui/audio/mp3towavwindow.h"

AudioProgressWindows &audioProgressWindows()
{
    static AudioProgressWindows windows;
    return windows;
}

bool BurnWizardVisible()
{
    const auto &visible = audioProgressWindows().burnWizardVisible;
    return visible && visible();
}

void ShowPreparationPercent(int percent)
{
    if (frmMp32Wav *window = Mp32WavWindow(); window && window->isVisible())
        window->SetTrackPercent(qint16(percent));
}
