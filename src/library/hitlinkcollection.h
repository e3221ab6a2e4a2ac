#pragma once

#include "library/hitlink.h"
#include "library/keyedlist.h"

#include <functional>

class ListSelection;

// A keyed, ordered collection of links.
class HitLinkCollection {
public:
    // Keyed by sKey when not empty, else by "lnk" + ID; null when the key is taken.
    HitLinkPtr Add(qint32 ID, const QString &Title, const QString &URL, qint32 Category, const QString &Info,
                   const QDate &LastAccess, const QString &sKey);
    void AddLink(const HitLinkPtr &lnk);
    HitLinkPtr item(qsizetype index) const { return m_links.at(index); }
    HitLinkPtr item(const QString &key) const { return m_links.find(key); }
    void SynchronizeSelection(const ListSelection &list);
    qsizetype Count() const { return m_links.count(); }
    void Remove(qsizetype index) { m_links.removeAt(index); }
    void Remove(const QString &key) { m_links.remove(key); }
    void Clear() { m_links.clear(); }
    const QList<HitLinkPtr> &NewEnum() const { return m_links.entries(); }
    // A new order; before compares 0-based indexes into NewEnum().
    template<typename Before>
    void Sort(Before before)
    {
        m_links.sort(before);
    }

private:
    KeyedList<HitLink> m_links;
};
