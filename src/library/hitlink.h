/*
 * Adds a URL and a last-access date to the shared entry fields; a link made without a date counts
 * as accessed on the day it was built.
 */
#pragma once

#include "library/libraryentry.h"

#include <QDate>
#include <memory>

// One internet link in memory.
class HitLink : public LibraryEntry {
public:
    // The key that HitLinkCollection files a link under when no key is given.
    QString GetKey() const; // "lnk" + ID

    QDate LastAccess() const { return m_lastAccess; }
    void setLastAccess(const QDate &value) { m_lastAccess = value; }
    QString URL() const { return m_url; }
    void setURL(const QString &value) { m_url = value; } // kept uncut

private:
    QDate m_lastAccess = QDate::currentDate();
    QString m_url;
};

using HitLinkPtr = std::shared_ptr<HitLink>;
