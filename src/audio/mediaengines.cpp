/*
 * Holds the session's engines in one global pointer: LoadEngines makes them on the first call,
 * Engines reads the pointer, and UnloadEngines clears it before deleting.
 */
#include "audio/mediaengines.h"

#include "audio/playback.h"
#include "burning/recordingengine.h"

#include <utility>

namespace {

MediaEngines *g_engines = nullptr;

} // namespace

MediaEngines::MediaEngines()
{
    createRecordingEngine(*this);
    createAudioEngines(*this);
}

MediaEngines::~MediaEngines()
{
    stopAudioEngines(*this);
    // Deleting an instance directly, not through UnloadEngines, must not leave a dangling global.
    if (g_engines == this)
        g_engines = nullptr;
}

MediaEngines *Engines()
{
    return g_engines;
}

MediaEngines *LoadEngines()
{
    if (!g_engines)
        g_engines = new MediaEngines;
    return g_engines;
}

void UnloadEngines()
{
    delete std::exchange(g_engines, nullptr);
}
