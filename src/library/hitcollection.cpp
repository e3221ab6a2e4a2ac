/*
 * Keeps a list pane's sounds and links in step with the pane's selection and plays what is
 * selected. SynchronizeSelection copies the selection flags into Sounds and Links, then rebuilds
 * colOrder from the selected sounds. Play and the stop calls act on colOrder when it holds any
 * sound, else on all of Sounds. Lookups by key go to Sounds for keys starting with "s" and to
 * Links for keys starting with "l".
 */
#include "library/hitcollection.h"

#include "core/fileroutines.h"
#include "core/messagebox.h"
#include "core/texts.h"
#include "library/librarystate.h"
#include "library/synchdatabase.h"
#include "library/unreachablefiles.h"

void HitCollection::SynchronizeSelection(const ListSelection &list)
{
    Sounds.SynchronizeSelection(list);
    Links.SynchronizeSelection(list);
    // colOrder is rebuilt from scratch, in the order of Sounds.
    colOrder.Clear();
    // A copy: removing a missing file reloads the library view collection,
    // which may be this one.
    const QList<HitSoundPtr> sounds = Sounds.NewEnum();
    for (const HitSoundPtr &sound : sounds) {
        if (!sound->Selected())
            continue;
        // Once MissingFileWarned is set, no later file is checked, so one missing file gives one
        // message box.
        if (!FileExists(sound->path()) && !library().MissingFileWarned) {
            StopPlaying(false);
            // A file whose volume is not mounted stays in the library.
            const QString place = UnreachablePlaceOf(sound->path());
            // A non-empty place means the file's volume is not mounted: the user is warned and the
            // sound stays.
            if (!place.isEmpty()) {
                WarnUnreachableFile(sound->path(), place);
            } else {
                MessageBox(LoadText(5360) + sound->path() + LoadText(5361), MsgButtons::Ok, MsgIcon::Exclamation,
                           LoadText(1001));
                // Set before the removal, so the reload it causes does not warn again.
                library().MissingFileWarned = true;
                RemoveMissingFile(sound->path());
            }
        }
        colOrder.AddSound(sound);
    }
}

// With no sound selected, everything in Sounds is played or stopped.
HitSoundCollection &HitCollection::playTarget()
{
    return colOrder.Count() >= 1 ? colOrder : Sounds;
}

bool HitCollection::Play()
{
    // The lock yields null when this collection is not held by a shared_ptr; otherwise the player
    // holds the pane's collection while it plays.
    return playTarget().Play(weak_from_this().lock());
}

bool HitCollection::StopPlaying(bool DontWait)
{
    return playTarget().StopPlaying(DontWait);
}

bool HitCollection::StopCurrent(bool DontWait)
{
    return playTarget().StopCurrent(DontWait);
}

HitSoundPtr HitCollection::AddSound(qint32 ID, const QString &Title, const QString &path, qint32 Category,
                                    const QString &Info, bool TypeMP3, const QString &Interpret, qint32 Time,
                                    qint32 Size)
{
    return Sounds.Add(ID, Title, path, Category, Info, TypeMP3, Interpret, Time, Size, QString(), false);
}

HitLinkPtr HitCollection::AddLink(qint32 ID, const QString &Title, const QString &URL, qint32 Category,
                                  const QString &Info, const QDate &LastAccess)
{
    return Links.Add(ID, Title, URL, Category, Info, LastAccess, QString());
}

HitSoundPtr HitCollection::Sound(qint32 lKey) const
{
    for (const HitSoundPtr &sound : Sounds.NewEnum()) {
        if (sound->ID() == lKey)
            return sound;
    }
    return {};
}

HitLinkPtr HitCollection::Link(qint32 lKey) const
{
    for (const HitLinkPtr &link : Links.NewEnum()) {
        if (link->ID() == lKey)
            return link;
    }
    return {};
}

HitEntry HitCollection::item(qsizetype index) const
{
    if (index <= CountSounds())
        return {Sounds.item(index), {}};
    return {{}, Links.item(index - CountSounds())};
}

// The first character picks the collection: "s" for sounds, "l" for links; any other key gives a
// null entry.
HitEntry HitCollection::item(const QString &key) const
{
    if (key.startsWith(QLatin1Char('s')))
        return {Sounds.item(key), {}};
    if (key.startsWith(QLatin1Char('l')))
        return {{}, Links.item(key)};
    return {};
}

void HitCollection::Remove(const QString &key)
{
    if (key.startsWith(QLatin1Char('s')))
        Sounds.Remove(key);
    else if (key.startsWith(QLatin1Char('l')))
        Links.Remove(key);
}

// colOrder is left as it is until the next SynchronizeSelection.
void HitCollection::Clear()
{
    Sounds.Clear();
    Links.Clear();
}
