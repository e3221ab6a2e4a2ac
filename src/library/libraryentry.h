#pragma once

#include "library/entrytexts.h"

#include <QString>
#include <QtGlobal>

// The members that sounds and links share: number, title, path, category,
// free text and selection. Texts keep their first 255 characters.
class LibraryEntry {
public:
    void SetCategory(qint32 category);
    qint32 GetCategory() const; // 1 (new files) when none was set

    qint32 ID() const { return m_id; }
    void setID(qint32 value) { m_id = value; }
    QString Title() const { return m_texts.text(EntryTexts::Title); }
    void setTitle(const QString &value);
    QString path() const { return m_texts.text(EntryTexts::Path); }
    void setPath(const QString &value);
    QString Info() const { return m_texts.text(EntryTexts::Info); }
    void setInfo(const QString &value);
    // The three at once, for an entry made from a row.
    void setTexts(const QString &title, const QString &path, const QString &info);
    bool Selected() const { return m_selected; }
    void setSelected(bool value) { m_selected = value; }

private:
    // Numbers and flags side by side: a long list holds many entries.
    qint32 m_id = -1;
    qint32 m_category = 0;
    EntryTexts m_texts;
    bool m_hasCategory = false;
    bool m_selected = false;
};
