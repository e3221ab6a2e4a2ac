#pragma once

#include "library/hitsound.h"
#include "library/keyedlist.h"

#include <QDate>
#include <functional>

class ListSelection;

// A keyed, ordered collection of sounds that can play its selected members
// one after the other (the player's queue does the playing).
class HitSoundCollection : public std::enable_shared_from_this<HitSoundCollection> {
public:
    // Starts playing the selection and returns at once. owner keeps the
    // object this collection belongs to alive while the selection plays.
    bool Play(std::shared_ptr<const void> owner = {});
    bool StopCurrent(bool DontWait);
    bool StopPlaying(bool DontWait);
    void SynchronizeSelection(const ListSelection &list);
    // sKey empty: the key is "s00" + ID. Otherwise sKey is the key and its
    // 2nd and 3rd characters, when numeric, the position. Null when the key
    // is taken already.
    HitSoundPtr Add(qint32 ID, const QString &Title, const QString &path, qint32 Category, const QString &Info,
                    bool TypeMP3, const QString &Interpret, qint32 Time, qint32 Size, const QString &sKey,
                    bool normalize);
    void AddSound(const HitSoundPtr &snd);
    HitSoundPtr item(qsizetype index) const { return m_sounds.at(index); }
    HitSoundPtr item(const QString &key) const { return m_sounds.find(key); }
    qsizetype Count() const { return m_sounds.count(); }
    qsizetype CountSelected() const;
    void Remove(qsizetype index) { m_sounds.removeAt(index); }
    void Remove(const QString &key) { m_sounds.remove(key); }
    void Clear() { m_sounds.clear(); }
    void reserve(qsizetype size) { m_sounds.reserve(size); }
    const QList<HitSoundPtr> &NewEnum() const { return m_sounds.entries(); }
    // A new order; before compares 0-based indexes into NewEnum().
    template<typename Before>
    void Sort(Before before)
    {
        m_sounds.sort(before);
    }

    bool PlayingSelection() const { return m_playingSelection; }
    // The selected sounds in collection order, shuffled when Shuffle is on.
    QList<HitSoundPtr> GetPlayOrder() const;

    // Kept by the player while it plays the selection.
    void setPlayingSelection(bool playing) { m_playingSelection = playing; }
    void setCurrent(const HitSoundPtr &sound) { m_current = sound; }
    // Expires with this collection, so a play that goes on later can tell.
    std::weak_ptr<const void> lifeToken() const { return m_life.token; }

private:
    // A copy is another collection with a life of its own.
    struct Life {
        std::shared_ptr<const char> token = std::make_shared<const char>('\0');
        Life() = default;
        Life(const Life &) { }
        Life &operator=(const Life &) { return *this; }
    };

    KeyedList<HitSound> m_sounds;
    bool m_playingSelection = false;
    HitSoundPtr m_current;
    Life m_life;
};
