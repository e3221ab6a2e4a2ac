#pragma once

#include "library/keyindex.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

// An ordered collection of shared entries with unique text keys; indexes are
// 1-based. Lookups by key are O(1); removal is linear.
template<typename T>
class KeyedList {
public:
    using Ptr = std::shared_ptr<T>;

    bool add(const QString &key, const Ptr &entry)
    {
        if (!entry || !m_index.add(key, m_entries.size(), m_keys))
            return false;
        m_keys.append(key);
        m_entries.append(entry);
        return true;
    }
    Ptr at(qsizetype index) const { return index >= 1 && index <= m_entries.size() ? m_entries.at(index - 1) : Ptr(); }
    Ptr find(const QString &key) const
    {
        const qsizetype position = m_index.find(key, m_keys);
        return position >= 0 ? m_entries.at(position) : Ptr();
    }
    void removeAt(qsizetype index)
    {
        if (index < 1 || index > m_entries.size())
            return;
        m_index.removeAt(index - 1);
        m_keys.removeAt(index - 1);
        m_entries.removeAt(index - 1);
    }
    void remove(const QString &key) { removeAt(m_index.find(key, m_keys) + 1); }
    void clear()
    {
        m_keys.clear();
        m_entries.clear();
        m_index.clear();
    }
    void reserve(qsizetype size)
    {
        m_keys.reserve(size);
        m_entries.reserve(size);
        m_index.reserve(size);
    }
    // Puts the entries in a new order: before(a, b) says whether the entry
    // now at 0-based index a goes before the one at b. Equal entries keep
    // their order; the keys stay with their entries.
    template<typename Before>
    void sort(Before before)
    {
        std::vector<qsizetype> order(size_t(m_entries.size()));
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(), before);
        std::vector<qint32> placeOf(order.size());
        for (size_t place = 0; place < order.size(); ++place)
            placeOf[size_t(order[place])] = qint32(place);
        m_index.renumber(placeOf);
        m_keys.rearrange(order);
        // Gathered rather than moved around in cycles: the reads do not
        // wait on one another.
        QList<Ptr> arranged;
        arranged.reserve(m_entries.size());
        Ptr *entries = m_entries.data();
        for (qsizetype from : order)
            arranged.append(std::move(entries[from]));
        m_entries = std::move(arranged);
    }
    qsizetype count() const { return m_entries.size(); }
    const QList<Ptr> &entries() const { return m_entries; }

private:
    CompactKeys m_keys;
    QList<Ptr> m_entries;
    KeyIndex m_index; // key to position in m_keys and m_entries
};
