#pragma once

#include <QList>
#include <QString>
#include <vector>

// The keys of a keyed list in order. A short Latin-1 key (every key the
// library makes) is kept in place in sixteen bytes; any other in a side list.
class CompactKeys {
public:
    qsizetype size() const { return qsizetype(m_keys.size()); }
    bool equals(qsizetype position, const QString &key) const;
    void append(const QString &key);
    void removeAt(qsizetype position);
    void clear();
    void reserve(qsizetype size) { m_keys.reserve(size_t(size)); }
    // The key at order[i] goes to i.
    void rearrange(const std::vector<qsizetype> &order);

private:
    static constexpr int InPlace = 15; // characters
    static constexpr quint8 Aside = 0xFF;
    struct Key {
        char text[InPlace]; // or the position in m_aside
        quint8 length;      // Aside: kept in m_aside
    };
    qsizetype asidePosition(const Key &key) const;

    std::vector<Key> m_keys;
    QList<QString> m_aside;
};
