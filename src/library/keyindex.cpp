/*
 * Maps each text key to its position in a list by linear probing over a power-of-two table, where
 * a slot holds only the key's hash and position and the key text is compared through CompactKeys
 * only when hashes match. Growing before the table passes half full leaves a free slot for every
 * probe to stop at. Removal rebuilds at the same size and renumbering rewrites positions in place,
 * both from stored hashes.
 */
#include "library/keyindex.h"

#include "library/texthash.h"

namespace {

quint32 hashOf(const QString &key)
{
    // Cast to 32 bits, the width of a slot's hash field.
    return quint32(TextHash(key.utf16(), key.size()));
}

// At least twice count, a power of two: probes stay short.
qsizetype slotsFor(qsizetype count)
{
    qsizetype slots = 16;
    // Example: 9 keys need 18 slots, so 16 doubles once to 32.
    while (slots < count * 2)
        slots *= 2;
    return slots;
}

} // namespace

void KeyIndex::clear()
{
    m_slots.clear();
    m_count = 0;
}

void KeyIndex::reserve(qsizetype count)
{
    if (slotsFor(count) > qsizetype(m_slots.size()))
        resize(slotsFor(count));
}

qsizetype KeyIndex::find(const QString &key, const CompactKeys &keys) const
{
    if (m_slots.empty())
        return -1;
    return m_slots[slotOf(key, hashOf(key), keys)].position;
}

bool KeyIndex::add(const QString &key, qsizetype position, const CompactKeys &keys)
{
    // Example: with 8 keys in 16 slots a ninth gives 18 > 16 and the table grows to 32; an empty
    // table grows to 16 on its first key.
    if ((m_count + 1) * 2 > qsizetype(m_slots.size()))
        resize(slotsFor(m_count + 1));
    const quint32 hash = hashOf(key);
    Slot &slot = m_slots[slotOf(key, hash, keys)];
    // An occupied slot here means slotOf found this same key.
    if (slot.position >= 0)
        return false;
    slot = {hash, qint32(position)};
    ++m_count;
    return true;
}

size_t KeyIndex::slotOf(const QString &key, quint32 hash, const CompactKeys &keys) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].position >= 0 && (m_slots[i].hash != hash || !keys.equals(m_slots[i].position, key)))
        i = (i + 1) & mask;
    return i;
}

void KeyIndex::removeAt(qsizetype position)
{
    // Built afresh from the slots: open addressing leaves no gap behind.
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.size());
    m_count = 0;
    for (Slot slot : old) {
        if (slot.position < 0 || slot.position == position)
            continue;
        if (slot.position > position)
            --slot.position;
        insert(slot);
    }
}

void KeyIndex::renumber(const std::vector<qint32> &placeOf)
{
    for (Slot &slot : m_slots) {
        if (slot.position >= 0)
            slot.position = placeOf[size_t(slot.position)];
    }
}

void KeyIndex::insert(Slot slot)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = slot.hash & mask;
    while (m_slots[i].position >= 0)
        i = (i + 1) & mask;
    m_slots[i] = slot;
    ++m_count;
}

void KeyIndex::resize(qsizetype slots)
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(size_t(slots));
    m_count = 0;
    for (const Slot &slot : old) {
        if (slot.position >= 0)
            insert(slot);
    }
}
