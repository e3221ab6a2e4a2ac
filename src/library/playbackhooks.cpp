#include "library/playbackhooks.h"

// One PlaybackHooks per process, built on first call and shared by all callers.
PlaybackHooks &playbackHooks()
{
    static PlaybackHooks hooks;
    return hooks;
}
