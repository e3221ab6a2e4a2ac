/*
 * Each key is a fixed record of fifteen text bytes and a length byte. A key of at most fifteen
 * characters, none above 0xFF, is copied into the record a byte per character. Any other key is
 * appended to m_aside; its record's length is Aside and its text bytes hold the key's position in
 * m_aside. equals reads whichever form the record has. removeAt keeps those positions matching
 * m_aside. rearrange moves only the records, since each aside record carries its own position.
 */
#include "library/compactkeys.h"

#include <algorithm>
#include <cstring>

namespace {

// At most fifteen characters, so a stored length never reaches Aside (0xFF).
bool fitsInPlace(const QString &key, int room)
{
    return key.size() <= room && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace

qsizetype CompactKeys::asidePosition(const Key &key) const
{
    qsizetype position = 0;
    std::memcpy(&position, key.text, sizeof position);
    return position;
}

bool CompactKeys::equals(qsizetype position, const QString &wanted) const
{
    const Key &key = m_keys[size_t(position)];
    if (key.length == Aside)
        return m_aside.at(asidePosition(key)) == wanted;
    // The lengths are compared first; the text compare then reads only length bytes of the record.
    return wanted.size() == key.length && QLatin1String(key.text, key.length) == wanted;
}

void CompactKeys::append(const QString &text)
{
    Key key{};
    if (fitsInPlace(text, InPlace)) {
        key.length = quint8(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            key.text[i] = char(text.at(i).unicode());
    } else {
        key.length = Aside;
        const qsizetype position = m_aside.size();
        std::memcpy(key.text, &position, sizeof position);
        m_aside.append(text);
    }
    m_keys.push_back(key);
}

void CompactKeys::removeAt(qsizetype position)
{
    const Key removed = m_keys[size_t(position)];
    m_keys.erase(m_keys.begin() + position);
    if (removed.length != Aside)
        return;
    // The removed key's text is dropped, so every later aside position moves down one: with aside
    // keys at 1, 2 and 3, removing 2 leaves 1, 2.
    const qsizetype gone = asidePosition(removed);
    m_aside.removeAt(gone);
    for (Key &key : m_keys) {
        const qsizetype aside = key.length == Aside ? asidePosition(key) : -1;
        if (aside > gone) {
            const qsizetype moved = aside - 1;
            std::memcpy(key.text, &moved, sizeof moved);
        }
    }
}

void CompactKeys::clear()
{
    m_keys.clear();
    m_aside.clear();
}

void CompactKeys::rearrange(const std::vector<qsizetype> &order)
{
    std::vector<Key> arranged;
    arranged.reserve(order.size());
    for (qsizetype from : order)
        arranged.push_back(m_keys[size_t(from)]);
    m_keys.swap(arranged);
}
