#include "cdimages/cdimagestate.h"

#include "cdimages/cdimageservice.h"
#include "library/hitsoundcollection.h"

CDImageState &cdImageState()
{
    static CDImageState state;
    return state;
}

void InitCDImages()
{
    CDImageState &state = cdImageState();
    state.CDTracks = std::make_shared<HitSoundCollection>();
    state.currentCD = QStringLiteral("CD:1");
    cdImageService();
}
