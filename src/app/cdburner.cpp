/*
 * Constructing the holder loads the engines and then the splash window; init and engine both go
 * through the engine table's recording engine, and engine gives null when there is no table.
 */
#include "app/cdburner.h"

#include "audio/mediaengines.h"
#include "burning/burnerdetection.h"
#include "ui/core/splashwindow.h"

CDBurner::CDBurner()
{
    LoadEngines();
    LoadSplash();
}

qint16 CDBurner::init()
{
    return InitRecordingEngine();
}

RecordingEngine *CDBurner::engine() const
{
    return Engines() ? Engines()->mcdBurner : nullptr;
}
