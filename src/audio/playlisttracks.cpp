/*
 * Keeps the play list's collection in player().PlayListTracks. It is created lazily and replaced
 * whole by RenumberPlayList. RemoveFromPlayList rebuilds it without a deleted file, then signals
 * the windows.
 */
#include "audio/playlisttracks.h"

#include "audio/playerservice.h"
#include "audio/playerstate.h"
#include "library/hitsoundcollection.h"

HitSoundCollection &PlayListTracks()
{
    std::shared_ptr<HitSoundCollection> &tracks = player().PlayListTracks;
    if (!tracks)
        tracks = std::make_shared<HitSoundCollection>();
    return *tracks;
}

void RenumberPlayList(const QList<HitSoundPtr> &order)
{
    // A fresh collection keeps places and order in step: three sounds get positions 1, 2, 3.
    auto renumbered = std::make_shared<HitSoundCollection>();
    qint32 place = 0;
    for (const HitSoundPtr &sound : order) {
        sound->setPosition(++place);
        renumbered->AddSound(sound);
    }
    player().PlayListTracks = renumbered;
}

void RemoveFromPlayList(qint32 fileId)
{
    QList<HitSoundPtr> kept;
    for (const HitSoundPtr &sound : PlayListTracks().NewEnum()) {
        if (sound->ID() != fileId)
            kept << sound;
    }
    // Equal counts mean no entry had that ID: nothing changes or is signalled.
    if (kept.size() == PlayListTracks().Count())
        return;
    RenumberPlayList(kept);
    Q_EMIT playerService().playListChanged();
}
