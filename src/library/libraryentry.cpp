#include "library/libraryentry.h"

#include "library/librarydb.h"

void LibraryEntry::SetCategory(qint32 category)
{
    m_category = category;
    m_hasCategory = true;
}

qint32 LibraryEntry::GetCategory() const
{
    return m_hasCategory ? m_category : 1;
}

void LibraryEntry::setTitle(const QString &value)
{
    m_title = fieldText(value);
}

void LibraryEntry::setPath(const QString &value)
{
    m_path = fieldText(value);
}

void LibraryEntry::setInfo(const QString &value)
{
    m_info = fieldText(value);
}
