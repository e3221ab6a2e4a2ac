/*
 * Walks a 1-based cursor m_pos up to m_end, which is the length plus one. skipDelimiters steps
 * past delimiters unless delimiters are returned as tokens. nextToken then takes the run of
 * non-delimiter characters from the cursor.
 */
#include "core/stringtokenizer.h"

#include <limits>

void StringTokenizer::init(const QString &source, const QString &delimiters, bool returnDelimiters)
{
    m_source = source;
    m_delimiters = delimiters;
    m_returnDelimiters = returnDelimiters;
    m_pos = 1;
    m_end = int(source.size()) + 1;
}

void StringTokenizer::skipDelimiters()
{
    if (m_returnDelimiters)
        return;
    while (m_pos < m_end && isDelimiter(m_source.at(m_pos - 1)))
        ++m_pos;
}

bool StringTokenizer::hasMoreTokens()
{
    skipDelimiters();
    return m_pos < m_end;
}

QString StringTokenizer::nextToken(const QString &delimiters)
{
    // A non-empty argument replaces the stored delimiter set for this call and for every later
    // one.
    if (!delimiters.isEmpty())
        m_delimiters = delimiters;
    skipDelimiters();
    if (m_pos >= m_end)
        return QString();
    const int start = m_pos;
    while (m_pos < m_end && !isDelimiter(m_source.at(m_pos - 1)))
        ++m_pos;
    // When delimiters are returned, a delimiter at the cursor gives an empty run, so one character
    // is consumed as its own token. For example, "a,b" with "," gives "a", "," and "b".
    if (m_pos == start && m_returnDelimiters)
        ++m_pos; // the delimiter itself is the token
    return m_source.mid(start - 1, m_pos - start);
}

QString StringTokenizer::firstToken(const QString &delimiters)
{
    m_pos = 1;
    return nextToken(delimiters);
}

qint16 StringTokenizer::countTokens() const
{
    // Counts on a copy so that this tokenizer's cursor does not move; the count stops at the
    // largest qint16.
    StringTokenizer probe = *this;
    int count = 0;
    while (probe.hasMoreTokens() && count < std::numeric_limits<qint16>::max()) {
        probe.nextToken();
        ++count;
    }
    return qint16(count);
}

QStringList StringTokenizer::getCollection()
{
    m_pos = 1;
    QStringList tokens;
    while (hasMoreTokens())
        tokens.append(nextToken());
    return tokens;
}

void StringTokenizer::setCurPos(qint16 position)
{
    // A position outside this range is ignored and the cursor stays where it was.
    if (position > 0 && position < m_source.size())
        m_pos = position;
}
