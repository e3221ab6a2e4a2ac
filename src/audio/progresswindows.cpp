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

bool BurnProgressVisible()
{
    const auto &visible = audioProgressWindows().burnProgressVisible;
    return visible && visible();
}

void ShowPreparationPercent(int percent)
{
    if (frmMp32Wav *window = Mp32WavWindow(); window && window->isVisible())
        window->SetTrackPercent(qint16(percent));
    if (BurnProgressVisible()) {
        const AudioProgressWindows &windows = audioProgressWindows();
        if (windows.setBurnTrackPercent)
            windows.setBurnTrackPercent(percent);
        if (windows.setBurnTotalForTrack)
            windows.setBurnTotalForTrack(percent);
    }
}
