/*
 * Stores each appended text's sort key in one byte string and records where it ends. Key i spans
 * from m_ends[i-1] (or 0 for the first) to m_ends[i].
 */
#include "library/sortkeys.h"

#include "library/textcollation.h"

#include <algorithm>
#include <cstring>

void SortKeys::reserve(std::size_t texts, std::size_t bytes)
{
    m_ends.reserve(texts);
    m_bytes.reserve(bytes);
}

void SortKeys::append(const QString &text)
{
    AppendLibrarySortKey(text, m_bytes);
    m_ends.push_back(m_bytes.size());
}

int SortKeys::compare(std::size_t a, std::size_t b) const
{
    const std::size_t aStart = a == 0 ? 0 : m_ends[a - 1];
    const std::size_t bStart = b == 0 ? 0 : m_ends[b - 1];
    const std::size_t aLength = m_ends[a] - aStart;
    const std::size_t bLength = m_ends[b] - bStart;
    const int order = std::memcmp(m_bytes.data() + aStart, m_bytes.data() + bStart, std::min(aLength, bLength));
    if (order != 0)
        return order;
    // With an equal prefix the shorter key sorts first, so "ab" comes before "abc"; the bool
    // comparison yields 1 or 0.
    return aLength < bLength ? -1 : aLength > bLength;
}
