/*
 * Derives the disc capacity from the DiscMinutes setting, keeps one process-wide state object, and
 * at start-up gives the state an empty pane list and the first image's combo key, then builds the
 * service.
 */
#include "cdimages/cdimagestate.h"

#include "cdimages/cdimageservice.h"
#include "core/settings.h"
#include "library/hitsoundcollection.h"

qint32 CDCapacityMs()
{
    // 74 minutes give 74 × 60 × 1000 = 4,440,000 ms and 80 minutes give 4,800,000 ms.
    return qint32(settings().DiscMinutes) * 60 * 1000;
}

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
