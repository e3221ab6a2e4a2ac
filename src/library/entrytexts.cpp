/*
 * The three texts lie back to back in m_bytes. A field's offset is the sum of the earlier fields'
 * lengths. All three are Latin-1, a byte per character, unless a kept character is above 0xFF;
 * then all three are UTF-16. m_nulls keeps a bit per field so a null text comes back null and an
 * empty one empty. Each text is cut to MaxLength characters, so its length fits the quint16.
 */
#include "library/entrytexts.h"

#include <algorithm>
#include <cstring>

QString EntryTexts::text(Field field) const
{
    if (m_nulls & (1 << field))
        return QString();
    const quint16 length = m_lengths[size_t(field)];
    // An empty but not null text comes back as an empty, non-null string.
    if (length == 0)
        return QStringLiteral("");
    qsizetype offset = 0;
    for (int before = 0; before < field; ++before)
        offset += m_lengths[size_t(before)];
    if (m_wide)
        return QString(reinterpret_cast<const QChar *>(m_bytes.constData()) + offset, length);
    return QString::fromLatin1(m_bytes.constData() + offset, length);
}

void EntryTexts::setText(Field field, const QString &value)
{
    // Every field is read back and stored again, because one wide character in the new value
    // switches all three to UTF-16.
    std::array<QString, 3> texts = all();
    texts[size_t(field)] = value;
    setAll(texts[0], texts[1], texts[2]);
}

void EntryTexts::setAll(const QString &title, const QString &path, const QString &info)
{
    const QString *texts[] = {&title, &path, &info};
    m_wide = false;
    m_nulls = 0;
    qsizetype total = 0;
    for (int field = 0; field < 3; ++field) {
        const QString &text = *texts[field];
        const qsizetype length = std::min(text.size(), MaxLength);
        m_lengths[size_t(field)] = quint16(length);
        m_nulls = quint8(m_nulls | (text.isNull() ? 1 << field : 0));
        m_wide =
            m_wide || std::any_of(text.cbegin(), text.cbegin() + length, [](QChar c) { return c.unicode() > 0xFF; });
        total += length;
    }
    m_bytes = QByteArray(total * (m_wide ? 2 : 1), Qt::Uninitialized);
    char *out = m_bytes.data();
    for (int field = 0; field < 3; ++field) {
        const QChar *units = texts[field]->constData();
        const quint16 length = m_lengths[size_t(field)];
        if (m_wide) {
            std::memcpy(out, units, size_t(length) * sizeof(QChar));
            out += length * 2;
        } else {
            for (quint16 i = 0; i < length; ++i)
                *out++ = char(units[i].unicode());
        }
    }
}

std::array<QString, 3> EntryTexts::all() const
{
    return {text(Title), text(Path), text(Info)};
}
