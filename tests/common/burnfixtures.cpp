/*
 * Starts the program's recording and audio engines for burn tests and points the settings at the
 * image recorder, so a burn writes image files into a test folder; burnToImages reads the burner's
 * device count, so startEngines must run first.
 */
#include "burnfixtures.h"

#include "audio/playback.h"
#include "burning/burnstate.h"
#include "burning/imagerecorder.h"
#include "burning/recordingengine.h"
#include "core/frmsplash.h"
#include "core/settings.h"

#include <QDir>

namespace burnfixtures {

bool startEngines()
{
    LoadSplash();
    if (!Splash()->mcdBurner)
        createRecordingEngine(Splash());
    createAudioEngines(Splash());
    // An init result of 0 counts as success.
    return Burner()->init() == 0;
}

void burnToImages(const QString &dataFolder, const QString &tempFolder)
{
    QDir().mkpath(dataFolder);
    settings().dataPath = dataFolder;
    settings().tempPath = tempFolder;
    // The image recorder is always listed last.
    settings().BrennerIndex = qint16(Burner()->DeviceCount() - 1);
    settings().TreiberIndex = 10;
    burnJob() = BurnJobState();
    ImageRecorder::setPacing(0);
}

} // namespace burnfixtures
