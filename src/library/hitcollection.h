#pragma once

#include "library/hitlinkcollection.h"
#include "library/hitsoundcollection.h"

// One entry of a mixed collection: a sound, a link, or nothing.
struct HitEntry {
    HitSoundPtr sound;
    HitLinkPtr link;
    bool isNull() const { return !sound && !link; }
};

// The mixed collection a list pane shows: sounds, links, and the play order
// of the current selection.
class HitCollection : public std::enable_shared_from_this<HitCollection> {
public:
    void SynchronizeSelection(const ListSelection &list);
    bool Play();
    bool StopPlaying(bool DontWait);
    bool StopCurrent(bool DontWait);
    HitSoundPtr AddSound(qint32 ID, const QString &Title, const QString &path, qint32 Category, const QString &Info,
                         bool TypeMP3, const QString &Interpret, qint32 Time, qint32 Size);
    HitLinkPtr AddLink(qint32 ID, const QString &Title, const QString &URL, qint32 Category, const QString &Info,
                       const QDate &LastAccess);
    void AddHit(const HitSoundPtr &sound) { Sounds.AddSound(sound); }
    void AddHit(const HitLinkPtr &link) { Links.AddLink(link); }
    HitSoundPtr Sound(qint32 lKey) const; // by ID
    HitLinkPtr Link(qint32 lKey) const;   // by ID
    HitEntry item(qsizetype index) const; // sounds first, then links
    HitEntry item(const QString &key) const;
    qsizetype Count() const { return CountSounds() + CountLinks(); }
    qsizetype CountSounds() const { return Sounds.Count(); }
    qsizetype CountLinks() const { return Links.Count(); }
    void Remove(qsizetype) { } // numbers are ignored
    void Remove(const QString &key);
    void Clear(); // colOrder stays
    const QList<HitSoundPtr> &EnumSounds() const { return Sounds.NewEnum(); }
    const QList<HitLinkPtr> &EnumLinks() const { return Links.NewEnum(); }

    HitSoundCollection Sounds;
    HitLinkCollection Links;
    HitSoundCollection colOrder; // the selected sounds, rebuilt by SynchronizeSelection

private:
    HitSoundCollection &playTarget();
};

using HitCollectionPtr = std::shared_ptr<HitCollection>;
