#pragma once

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
    QString Title() const { return m_title; }
    void setTitle(const QString &value);
    QString path() const { return m_path; }
    void setPath(const QString &value);
    QString Info() const { return m_info; }
    void setInfo(const QString &value);
    bool Selected() const { return m_selected; }
    void setSelected(bool value) { m_selected = value; }

private:
    // Numbers and flags side by side: a long list holds many entries.
    qint32 m_id = -1;
    qint32 m_category = 0;
    QString m_title;
    QString m_path;
    QString m_info;
    bool m_hasCategory = false;
    bool m_selected = false;
};
