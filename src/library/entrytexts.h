#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The title, path and free text of a library entry in one allocation:
// Latin-1 texts (most of them) a byte a character, the three as UTF-16 when
// one needs it. A long list holds a million of these.
class EntryTexts {
public:
    enum Field { Title, Path, Info };
    static constexpr qsizetype MaxLength = 0xFFFF; // characters kept of each

    QString text(Field field) const;
    void setText(Field field, const QString &value);
    void setAll(const QString &title, const QString &path, const QString &info);

private:
    std::array<QString, 3> all() const;

    QByteArray m_bytes;                 // the texts one after the other
    std::array<quint16, 3> m_lengths{}; // in characters
    quint8 m_nulls = 0b111;             // a bit per field: null, not just empty
    bool m_wide = false;                // UTF-16 rather than Latin-1
};
