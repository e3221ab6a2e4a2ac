#include "core/pendingsteps.h"

#include "audio/playback.h"
#include "burning/recordingengine.h"

// The splash window hosts the engines for the whole run.
void CreateEngines(frmSplash *splash)
{
    createRecordingEngine(splash);
    createAudioEngines(splash);
}

void StopEngines(frmSplash *splash)
{
    stopAudioEngines(splash);
}
