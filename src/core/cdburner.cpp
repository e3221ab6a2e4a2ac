#include "core/cdburner.h"

#include "core/frmsplash.h"
#include "core/pendingsteps.h"

CDBurner::CDBurner()
{
    LoadSplash(); // creating the holder loads the splash window and its engines
}

qint16 CDBurner::init()
{
    return InitRecordingEngine();
}

RecordingEngine *CDBurner::engine() const
{
    return Splash() ? Splash()->mcdBurner : nullptr;
}
