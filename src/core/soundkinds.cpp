/*
 * Tells a sound file's kind from the end of its name, for Qt strings and for raw file-system
 * bytes, through one table and one comparison template. The other functions map that kind to a
 * stem, a short name, a text-table number or the library's type word.
 */
#include "core/soundkinds.h"

#include <QLatin1String>
#include <cstring>

namespace {

struct Extension {
    const char *text; // lower case
    SoundKind kind;
};

// WAV and MP3 files are known by their last three letters, as the library
// always took them; the newer kinds by their whole extension.
constexpr Extension Extensions[] = {
    {"wav", SoundKind::Wav},  {"mp3", SoundKind::Mp3},  {".flac", SoundKind::Flac},
    {".ogg", SoundKind::Ogg}, {".oga", SoundKind::Ogg}, {".opus", SoundKind::Opus},
};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

template<typename Char, typename ToLatin1>
SoundKind kindOf(const Char *name, size_t length, ToLatin1 toLatin1)
{
    // Entries are tried in table order and the first match wins. wav and mp3 have no dot, so a
    // name such as "songwav" counts as WAV.
    for (const Extension &extension : Extensions) {
        const size_t size = ::strlen(extension.text);
        if (length < size)
            continue;
        // end points at the last size characters: for "Song.FLAC" and ".flac" it points at index
        // 4.
        const Char *end = name + length - size;
        size_t i = 0;
        // Only A to Z are lowered, and a mismatch stops the loop before i reaches size.
        while (i < size && lower(toLatin1(end[i])) == extension.text[i])
            ++i;
        if (i == size)
            return extension.kind;
    }
    return SoundKind::None;
}

} // namespace

SoundKind SoundKindOf(QStringView fileName)
{
    return kindOf(fileName.data(), size_t(fileName.size()),
                  [](QChar c) { return c.unicode() < 0x80 ? char(c.unicode()) : '\0'; });
}

SoundKind SoundKindOf(const char *name, size_t length)
{
    return kindOf(name, length, [](char c) { return c; });
}

QString SoundFileStem(const QString &fileName)
{
    for (const Extension &extension : Extensions) {
        const qsizetype size = qsizetype(::strlen(extension.text));
        // Only dotted entries are stripped by their own length, and only when something comes
        // before them: "a.opus" gives "a".
        if (extension.text[0] == '.' && fileName.size() > size
            && fileName.endsWith(QLatin1String(extension.text), Qt::CaseInsensitive))
            return fileName.left(fileName.size() - size);
    }
    // Every other name loses four characters whether or not it is a sound name: "a.mp3" gives "a"
    // and "notes.txt" gives "notes". Names of four or fewer characters stay as they are.
    return fileName.size() > 4 ? fileName.left(fileName.size() - 4) : fileName;
}

QString SoundKindName(QStringView fileName)
{
    switch (SoundKindOf(fileName)) {
    case SoundKind::None:
        return QString();
    case SoundKind::Wav:
        return QStringLiteral("wav");
    case SoundKind::Mp3:
        return QStringLiteral("mp3");
    case SoundKind::Flac:
        return QStringLiteral("flac");
    case SoundKind::Ogg:
        return QStringLiteral("ogg");
    case SoundKind::Opus:
        return QStringLiteral("opus");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

qint16 SoundKindTextNumber(QStringView fileName)
{
    switch (SoundKindOf(fileName)) {
    case SoundKind::Flac:
        return 8144;
    case SoundKind::Ogg:
        return 8145;
    case SoundKind::Opus:
        return 8146;
    case SoundKind::Wav:
        return 4102;
    default:
        // MP3 and None share this number.
        return 4101;
    }
}

QString SoundTypeWord(QStringView fileName)
{
    switch (SoundKindOf(fileName)) {
    case SoundKind::None:
        return QString();
    case SoundKind::Wav:
        return QStringLiteral("wav");
    default:
        return QStringLiteral("mp3");
    }
}
