/*
 * Makes a name usable as one folder entry. Slashes and NULs become hyphens, and an unusable name
 * takes the fallback. The result is cut to a byte limit in UTF-8, and "-" is used when nothing
 * usable is left.
 */
#include "library/safefilename.h"

namespace {

QString replaced(const QString &name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('-'));
    safe.replace(QChar(0), QLatin1Char('-'));
    return safe;
}

bool unusable(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..");
}

// Whole characters only: a surrogate pair is never split.
QString cutToBytes(const QString &name, int maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    QString cut;
    int bytes = 0;
    for (int i = 0; i < name.size(); ++i) {
        // A high surrogate with a unit after it is taken together as two units, so an emoji adds
        // its 4 bytes at once or not at all.
        const int width = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const int length = int(name.mid(i, width).toUtf8().size());
        if (bytes + length > maxBytes)
            break;
        cut += name.mid(i, width);
        bytes += length;
        i += width - 1;
    }
    return cut;
}

} // namespace

QString SafeFileName(const QString &name, const QString &fallback, int maxBytes)
{
    QString safe = replaced(name);
    if (unusable(safe))
        safe = replaced(fallback);
    safe = cutToBytes(safe, maxBytes);
    // Cutting can leave nothing, for example with maxBytes 0 or a first character wider than the
    // limit, and the fallback may be unusable too.
    return unusable(safe) ? QStringLiteral("-") : safe;
}
