#include "library/categoryhits.h"

#include "core/debuglog.h"
#include "library/hitcollection.h"
#include "library/librarydates.h"
#include "library/librarydb.h"
#include "library/librarystate.h"
#include "library/sortkeys.h"

namespace {

bool sortsFiles(qint16 field)
{
    return field >= 1 && field <= 4;
}

bool sortsLinks(qint16 field)
{
    return field >= 5 && field <= 8;
}

// The ORDER BY of one table as the log shows it.
QString orderClause(bool applies, qint16 field, qint16 direction)
{
    const LibraryState &state = library();
    if (!applies || size_t(field) >= state.SortOrders.size() || state.SortOrders[size_t(field)].isEmpty())
        return QString();
    return state.SortOrders[size_t(field)] + state.SortDirections[size_t(direction == 1)];
}

// Equal values come in file number order, as the in-memory sort keeps them.
QString withTieBreak(const QString &order)
{
    return order.isEmpty() ? order : order + QStringLiteral(", Nr");
}

} // namespace

void LoadCategoryHits(HitCollection &hits, qint32 category, qint16 field, qint16 direction)
{
    hits.Clear();
    const QString fileOrder = orderClause(sortsFiles(field), field, direction);
    WriteLog(QStringLiteral("select * from Files where Kategorie=") + QString::number(category) + fileOrder);
    // Sized once: growing a 50,000-entry key hash step by step rehashes it again and again.
    hits.Sounds.reserve(LibraryDb::countCategoryFiles(category));
    // Files sorted by a field come in number order and are put in the
    // field's order here: the order the query above names, in a fraction of
    // the time the database's collation needs.
    const bool sortHere = !fileOrder.isEmpty();
    LibraryDb::visitCategoryFiles(category, sortHere ? QStringLiteral(" order by Nr") : fileOrder,
                                  [&](const FileRow &row) {
                                      hits.AddSound(row.Nr, row.Title, row.Path, category, row.Info, row.TypeMP3,
                                                    row.Interpret, row.Time, row.Size);
                                  });
    LibraryDb::visitCategoryLinks(category, withTieBreak(orderClause(sortsLinks(field), field, direction)),
                                  [&](const LinkRow &row) {
                                      const QDate lastAccess = LibraryDateFromText(row.LastAccess);
                                      if (lastAccess.isValid())
                                          hits.AddLink(row.Nr, row.Name, row.URL, category, row.Info, lastAccess);
                                  });
    if (sortHere)
        SortCategoryHits(hits, field, direction);
}

bool SortCategoryHits(HitCollection &hits, qint16 field, qint16 direction)
{
    if (!sortsFiles(field))
        return false;
    const QList<HitSoundPtr> &sounds = hits.Sounds.NewEnum();
    const bool descending = direction == 1;
    // Text keys are made once per entry: comparing the texts pair by pair
    // would fold each of them again and again.
    const auto text = [field](const HitSound &sound) { return field == 1 ? sound.Title() : sound.Interpret(); };
    SortKeys texts;
    if (field == 1 || field == 4) {
        // Sized for plain letters, a byte each in both halves of a key.
        std::size_t bytes = 0;
        for (const HitSoundPtr &sound : sounds)
            bytes += std::size_t(text(*sound).size()) * 2 + 1;
        texts.reserve(std::size_t(sounds.size()), bytes);
        for (const HitSoundPtr &sound : sounds)
            texts.append(text(*sound));
    }
    auto compare = [&](qsizetype a, qsizetype b) -> int {
        switch (field) {
        case 2:
            return sounds.at(a)->Time() < sounds.at(b)->Time() ? -1 : sounds.at(a)->Time() > sounds.at(b)->Time();
        case 3:
            return sounds.at(a)->Size() < sounds.at(b)->Size() ? -1 : sounds.at(a)->Size() > sounds.at(b)->Size();
        default:
            return texts.compare(std::size_t(a), std::size_t(b));
        }
    };
    hits.Sounds.Sort([&](qsizetype a, qsizetype b) {
        const int order = compare(a, b);
        if (order != 0)
            return descending ? order > 0 : order < 0;
        return sounds.at(a)->ID() < sounds.at(b)->ID();
    });
    const QList<HitLinkPtr> &links = hits.Links.NewEnum();
    hits.Links.Sort([&](qsizetype a, qsizetype b) { return links.at(a)->ID() < links.at(b)->ID(); });
    return true;
}
