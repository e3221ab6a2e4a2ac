/*
 * Turns a word from the command line into a CD image or category number. A name match comes first,
 * and names are compared with the library's text collation. Reading the word as a number comes
 * second, and that number counts only if an entry with it exists. Each failure path writes its
 * message through output() before returning nullopt, so callers only need to stop.
 */
#include "cli/lookup.h"

#include "cdimages/cdimagesdb.h"
#include "cdimages/cdimagestore.h"
#include "cli/clitexts.h"
#include "cli/output.h"
#include "core/texts.h"
#include "library/categorydb.h"
#include "library/textcollation.h"

#include <QStringList>

namespace {

bool sameText(const QString &left, const QString &right)
{
    const QByteArray a = left.toUtf8();
    const QByteArray b = right.toUtf8();
    return CompareLibraryText(a.constData(), int(a.size()), b.constData(), int(b.size())) == 0;
}

std::optional<qint32> numberIn(const QString &word)
{
    bool ok = false;
    const qint32 nr = word.trimmed().toInt(&ok);
    // Zero, negative numbers and words that are not whole numbers give nullopt. Surrounding spaces
    // are ignored, so " 12 " gives 12.
    return ok && nr > 0 ? std::optional<qint32>(nr) : std::nullopt;
}

} // namespace

QString CategoryShownName(qint32 nr, const QString &storedName)
{
    // Category 1 is shown under a program text instead of its stored name; every other number
    // keeps storedName.
    return nr == 1 ? LoadText(2001) : storedName;
}

std::optional<qint32> FindImage(const QString &word)
{
    // The name is tried first, so an image whose cleaned name is "3" is found by that name before
    // image number 3.
    if (const std::optional<qint32> byName = CDImagesDb::imageNrByName(CleanImageName(word)))
        return byName;
    if (const std::optional<qint32> nr = numberIn(word); nr && CDImagesDb::imageByNr(*nr))
        return nr;
    output().message(LoadText(CliTextNoImage) + word);
    return std::nullopt;
}

std::optional<qint32> FindCategory(const QString &word)
{
    QList<qint32> matches;
    if (sameText(word, LoadText(2001)))
        matches.append(1);
    QList<CategoryRow> rows = LibraryDb::categoriesByName();
    // Category 1 is put ahead of the name-ordered rows. The contains() check keeps it from being
    // counted twice when it already matched by its shown text.
    if (const std::optional<CategoryRow> first = CategoryDb::category(1))
        rows.prepend(*first);
    for (const CategoryRow &row : std::as_const(rows)) {
        if (sameText(word, row.Name) && !matches.contains(row.Nr))
            matches.append(row.Nr);
    }
    if (matches.size() == 1)
        return matches.first();
    // With two or more categories of that name none is chosen, and the message lists their
    // numbers, for example "4, 9".
    if (matches.size() > 1) {
        QStringList numbers;
        for (qint32 nr : std::as_const(matches))
            numbers << QString::number(nr);
        output().message(LoadText(CliTextAmbiguousCategory) + numbers.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    if (const std::optional<qint32> nr = numberIn(word); nr && CategoryDb::category(*nr))
        return nr;
    output().message(LoadText(CliTextNoCategory) + word);
    return std::nullopt;
}
