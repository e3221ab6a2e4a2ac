#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Splits a text into tokens at any of a set of delimiter characters. Runs of
// delimiters yield no empty tokens unless delimiters are returned as tokens.
class StringTokenizer {
public:
    void init(const QString &source, const QString &delimiters, bool returnDelimiters = false);
    bool hasMoreTokens();
    QString nextToken(const QString &delimiters = QString());
    QString firstToken(const QString &delimiters = QString());
    qint16 countTokens() const;
    QStringList getCollection();
    qint16 CurPos() const { return qint16(m_pos); }
    void setCurPos(qint16 position);

private:
    void skipDelimiters();
    bool isDelimiter(QChar c) const { return m_delimiters.contains(c); }

    QString m_source;
    QString m_delimiters;
    bool m_returnDelimiters = false;
    int m_pos = 1; // 1-based
    int m_end = 1; // length + 1
};
