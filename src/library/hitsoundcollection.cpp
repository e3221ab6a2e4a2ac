/*
 * Holds the sounds of one list, copies the pane's selection onto them and hands the selection to
 * the playback hooks for playing. Play passes the collection and an owner to playSelection.
 * StopPlaying cancels that selection and stops the current sound. GetPlayOrder gives the selected
 * sounds in list order, or shuffled when the shuffle hook says so. While m_playingSelection is
 * set, SynchronizeSelection leaves the selection flags alone.
 */
#include "library/hitsoundcollection.h"

#include "core/debuglog.h"
#include "library/listselection.h"
#include "library/playbackhooks.h"

#include <QRandomGenerator>

bool HitSoundCollection::Play(std::shared_ptr<const void> owner)
{
    // With no owner given, the collection keeps itself alive for the player, or passes null when
    // no shared_ptr holds it.
    if (!owner)
        owner = weak_from_this().lock();
    if (const auto &playSelection = playbackHooks().playSelection)
        playSelection(*this, std::move(owner));
    return true;
}

bool HitSoundCollection::StopCurrent(bool DontWait)
{
    if (!m_current)
        return false;
    // Held in a local so the sound outlives its own stop even if m_current changes during the
    // call.
    const HitSoundPtr current = m_current;
    return current->StopPlaying(DontWait);
}

bool HitSoundCollection::StopPlaying(bool DontWait)
{
    // Cleared first, so SynchronizeSelection follows the pane again after the stop.
    m_playingSelection = false;
    if (const auto &cancelSelection = playbackHooks().cancelSelection)
        cancelSelection(*this);
    return StopCurrent(DontWait);
}

void HitSoundCollection::SynchronizeSelection(const ListSelection &list)
{
    if (m_playingSelection)
        return;
    // The timer asks after every change; with nothing selected on either side
    // the walk over a long list would change nothing.
    if (!list.hasSelection() && CountSelected() == 0)
        return;
    for (int i = 0, n = list.rowCount(); i < n; ++i) {
        const QString key = list.rowKey(i);
        if (key.size() <= 3 || !key.startsWith(QLatin1Char('s')))
            continue;
        const HitSoundPtr sound = m_sounds.find(key);
        // The first "s" key not found ends the walk, so rows after it keep their old flags.
        if (!sound)
            return;
        sound->setSelected(list.rowSelected(i));
    }
}

HitSoundPtr HitSoundCollection::Add(qint32 ID, const QString &Title, const QString &path, qint32 Category,
                                    const QString &Info, bool TypeMP3, const QString &Interpret, qint32 Time,
                                    qint32 Size, const QString &sKey, bool normalize)
{
    auto sound = std::make_shared<HitSound>();
    sound->setID(ID);
    sound->setTexts(Title, path, Info);
    sound->SetCategory(Category);
    sound->setTypeMP3(TypeMP3);
    sound->setInterpret(Interpret);
    sound->setTime(Time);
    sound->setSize(Size);
    // The normalize flag is stored as the sound's checked mark.
    sound->setChecked(normalize);
    QString key = sKey;
    if (key.isEmpty()) {
        key = SoundKey(0, ID);
    } else {
        bool numeric = false;
        // The position is read from the two characters after "s": "s0317" gives 3. When they are
        // not a number, the position stays 0.
        const int position = key.mid(1, 2).trimmed().toInt(&numeric);
        if (numeric)
            sound->setPosition(position);
    }
    return m_sounds.add(key, sound) ? sound : HitSoundPtr();
}

void HitSoundCollection::AddSound(const HitSoundPtr &snd)
{
    if (snd)
        m_sounds.add(snd->GetKey(), snd);
}

qsizetype HitSoundCollection::CountSelected() const
{
    qsizetype selected = 0;
    for (const HitSoundPtr &sound : m_sounds.entries())
        selected += sound->Selected() ? 1 : 0;
    return selected;
}

QList<HitSoundPtr> HitSoundCollection::GetPlayOrder() const
{
    QList<HitSoundPtr> collected;
    for (const HitSoundPtr &sound : m_sounds.entries()) {
        if (sound->Selected())
            collected.append(sound);
    }
    const auto &shuffleMode = playbackHooks().shuffleMode;
    // With no shuffle hook set, the order stays unshuffled.
    if (!shuffleMode || !shuffleMode()) {
        WriteLog(QStringLiteral("--- play unshuffled ---"));
        return collected;
    }
    QList<HitSoundPtr> order;
    order.reserve(collected.size());
    while (!collected.isEmpty()) {
        // generateDouble is below 1, so k runs from 0 to size minus 1. Each pick is removed, so
        // every selected sound comes exactly once.
        const qsizetype k = qsizetype(QRandomGenerator::global()->generateDouble() * double(collected.size()));
        order.append(collected.takeAt(k));
    }
    return order;
}
