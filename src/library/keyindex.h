#pragma once

#include "library/compactkeys.h"

#include <QString>
#include <vector>

// Where each key of a list of unique keys sits: open addressing over the
// keys' hashes and positions, eight bytes a slot. A lookup touches one slot
// and, only when the hashes match, one key; growing, renumbering and
// removing never hash a key again.
class KeyIndex {
public:
    void clear();
    void reserve(qsizetype count);
    // The position of key among keys (-1 when absent).
    qsizetype find(const QString &key, const CompactKeys &keys) const;
    // Adds key at position unless keys holds it already (then false).
    bool add(const QString &key, qsizetype position, const CompactKeys &keys);
    // The key at position is gone; the ones after it move up by one.
    void removeAt(qsizetype position);
    // Every key moves from position p to placeOf[p].
    void renumber(const std::vector<qint32> &placeOf);

private:
    struct Slot {
        quint32 hash = 0;
        qint32 position = -1; // -1: empty
    };
    // The slot holding key, or the empty one where it would go.
    size_t slotOf(const QString &key, quint32 hash, const CompactKeys &keys) const;
    void insert(Slot slot);
    void resize(qsizetype slots);

    std::vector<Slot> m_slots; // a power of two, at most half of them used
    qsizetype m_count = 0;
};
