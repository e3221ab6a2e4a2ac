#pragma once

#include <QHash>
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
        if (!entry)
            return false;
        // One lookup: a key already taken leaves the hash as it was.
        const qsizetype before = m_byKey.size();
        Ptr &slot = m_byKey[key];
        if (m_byKey.size() == before)
            return false;
        slot = entry;
        m_keys.append(key);
        m_entries.append(entry);
        return true;
    }
    Ptr at(qsizetype index) const { return index >= 1 && index <= m_entries.size() ? m_entries.at(index - 1) : Ptr(); }
    Ptr find(const QString &key) const { return m_byKey.value(key); }
    void removeAt(qsizetype index)
    {
        if (index < 1 || index > m_entries.size())
            return;
        m_byKey.remove(m_keys.at(index - 1));
        m_keys.removeAt(index - 1);
        m_entries.removeAt(index - 1);
    }
    void remove(const QString &key)
    {
        if (m_byKey.contains(key))
            removeAt(m_keys.indexOf(key) + 1);
    }
    void clear()
    {
        m_keys.clear();
        m_entries.clear();
        m_byKey.clear();
    }
    void reserve(qsizetype size)
    {
        m_keys.reserve(size);
        m_entries.reserve(size);
        m_byKey.reserve(size);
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
        QList<QString> keys;
        QList<Ptr> entries;
        keys.reserve(m_keys.size());
        entries.reserve(m_entries.size());
        for (qsizetype index : order) {
            keys.append(m_keys.at(index));
            entries.append(m_entries.at(index));
        }
        m_keys = std::move(keys);
        m_entries = std::move(entries);
    }
    qsizetype count() const { return m_entries.size(); }
    const QList<Ptr> &entries() const { return m_entries; }

private:
    QList<QString> m_keys;
    QList<Ptr> m_entries;
    QHash<QString, Ptr> m_byKey;
};
