#include "library/keyindex.h"

#include <QHash>

namespace {

// At least twice count, a power of two: probes stay short.
qsizetype slotsFor(qsizetype count)
{
    qsizetype slots = 16;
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

qsizetype KeyIndex::find(const QString &key, const QList<QString> &keys) const
{
    if (m_slots.empty())
        return -1;
    const quint32 hash = quint32(qHash(key));
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.position < 0)
            return -1;
        if (slot.hash == hash && keys.at(slot.position) == key)
            return slot.position;
    }
}

bool KeyIndex::add(const QString &key, qsizetype position, const QList<QString> &keys)
{
    if (find(key, keys) >= 0)
        return false;
    reserve(m_count + 1);
    insert({quint32(qHash(key)), qint32(position)});
    return true;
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
