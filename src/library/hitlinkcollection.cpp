/*
 * Creates links, files them under their keys and copies the pane's selection flags onto them.
 */
#include "library/hitlinkcollection.h"

#include "library/listselection.h"

HitLinkPtr HitLinkCollection::Add(qint32 ID, const QString &Title, const QString &URL, qint32 Category,
                                  const QString &Info, const QDate &LastAccess, const QString &sKey)
{
    auto link = std::make_shared<HitLink>();
    link->setID(ID);
    link->setTexts(Title, QString(), Info);
    link->setURL(URL);
    link->SetCategory(Category);
    link->setLastAccess(LastAccess);
    // The add fails when the key is already taken; the caller then gets null and the new link is
    // dropped.
    return m_links.add(sKey.isEmpty() ? link->GetKey() : sKey, link) ? link : HitLinkPtr();
}

void HitLinkCollection::AddLink(const HitLinkPtr &lnk)
{
    if (lnk)
        m_links.add(lnk->GetKey(), lnk);
}

void HitLinkCollection::SynchronizeSelection(const ListSelection &list)
{
    // Without links there is nothing to bring in step, however long the list.
    if (m_links.count() == 0)
        return;
    for (int i = 0, n = list.rowCount(); i < n; ++i) {
        const QString key = list.rowKey(i);
        // Only keys starting with "l" and longer than three characters can name a link; sound rows
        // and short keys are passed over.
        if (key.size() <= 3 || !key.startsWith(QLatin1Char('l')))
            continue;
        // A row whose key is not in this collection is ignored.
        if (const HitLinkPtr link = m_links.find(key))
            link->setSelected(list.rowSelected(i));
    }
}
