/*
 * Setters cut each text to the schema's field size through fieldText before storing it, and the
 * category records whether it was ever set.
 */
#include "library/libraryentry.h"

#include "library/librarydb.h"

void LibraryEntry::SetCategory(qint32 category)
{
    m_category = category;
    m_hasCategory = true;
}

qint32 LibraryEntry::GetCategory() const
{
    // An entry whose category was never set reports category 1, not the stored 0.
    return m_hasCategory ? m_category : 1;
}

void LibraryEntry::setTitle(const QString &value)
{
    m_texts.setText(EntryTexts::Title, fieldText(value));
}

void LibraryEntry::setPath(const QString &value)
{
    m_texts.setText(EntryTexts::Path, fieldText(value));
}

void LibraryEntry::setInfo(const QString &value)
{
    m_texts.setText(EntryTexts::Info, fieldText(value));
}

void LibraryEntry::setTexts(const QString &title, const QString &path, const QString &info)
{
    m_texts.setAll(fieldText(title), fieldText(path), fieldText(info));
}
