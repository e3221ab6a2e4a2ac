#pragma once

#include "library/hitsound.h"
#include "library/keyedlist.h"

#include <QDate>

class QTreeWidget;

// A keyed, ordered collection of sounds that can play its selected members
// one after the other.
class HitSoundCollection : public std::enable_shared_from_this<HitSoundCollection> {
public:
    bool Play();
    bool StopCurrent(bool DontWait);
    bool StopPlaying(bool DontWait);
    void SynchronizeSelection(QTreeWidget *list);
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

    bool PlayingSelection() const { return m_playingSelection; }
    // The selected sounds in collection order, shuffled when Shuffle is on.
    QList<HitSoundPtr> GetPlayOrder() const;

private:
    KeyedList<HitSound> m_sounds;
    bool m_playingSelection = false;
    quint64 m_stops = 0; // StopPlaying calls so far
    HitSoundPtr m_current;
};
